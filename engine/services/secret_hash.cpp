/*
 * Turns a secret and a hex salt into a hex key and compares such keys. A failed derivation gives
 * an empty string, which SameHex never matches, so a bad salt cannot pass as an equal hash.
 */
#include "engine/services/secret_hash.hpp"

#include <openssl/evp.h>

#include <vector>

namespace engine {

namespace {
int Nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string SaltedHashHex(std::string_view secret, std::string_view saltHex, int iterations) {
  if (iterations < 1 || saltHex.empty() || saltHex.size() % 2 != 0) return {};
  std::vector<unsigned char> salt;
  salt.reserve(saltHex.size() / 2);
  for (size_t i = 0; i < saltHex.size(); i += 2) {
    int hi = Nibble(saltHex[i]), lo = Nibble(saltHex[i + 1]);
    if (hi < 0 || lo < 0) return {};
    // Two digits make one byte: "a3" is 10 * 16 + 3 = 163.
    salt.push_back(static_cast<unsigned char>(hi * 16 + lo));
  }
  unsigned char key[32];
  if (PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()), salt.data(), static_cast<int>(salt.size()),
                        iterations, EVP_sha256(), sizeof key, key) != 1)
    return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(64);
  for (unsigned char b : key) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

bool SameHex(std::string_view a, std::string_view b) {
  if (a.size() != b.size() || a.empty()) return false;
  unsigned diff = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    int x = Nibble(a[i]), y = Nibble(b[i]);
    // Differences gather in diff so that the loop runs to the end. The first term is needed for
    // non-hex characters: Nibble gives -1 for both, and -1 ^ -1 would be 0, a match.
    diff |= static_cast<unsigned>(x < 0 || y < 0) | static_cast<unsigned>(x ^ y);
  }
  return diff == 0;
}

}  // namespace engine
