#pragma once
// Salted hashes of short secrets that the build keeps in its settings (codes a player types), so
// that no secret is stored in the clear: PBKDF2 with HMAC-SHA-256 (OpenSSL). The settings hold the
// salt and the hash as lower-case hex; tools/secret_hash.py makes them.
#include <string>
#include <string_view>

namespace engine {

// The derived key of `secret` under `saltHex` (hex of the salt bytes) as 64 lower-case hex digits,
// or empty when the salt is not hex or the iterations are below 1.
std::string SaltedHashHex(std::string_view secret, std::string_view saltHex, int iterations);

// Compares two hex strings in a time that does not depend on where they differ (case-insensitive).
bool SameHex(std::string_view a, std::string_view b);

}  // namespace engine
