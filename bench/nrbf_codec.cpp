// The save codec's speed: write and read a record of 100 members (25 of them lists of 150 elements),
// ours and the runtime's own BinaryFormatter on Mono (same record, same run), and our time divided by
// Mono's. Targets: each operation within 200 us, and at most a quarter of Mono's time.
// Usage: bench_nrbf_codec [ITERATIONS]   (Mono's figures are skipped when mcs or mono is missing)
#include <fmt/format.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/nrbf.hpp"

using namespace engine::storage;

namespace {

// The peer's BenchData (tests/engine/storage/peer/Peer.cs), member for member and value for value.
NrbfObject BenchRecord() {
  NrbfObject o{"BenchData", "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null", {}};
  // The counts below add up to 100 members: 45 + 20 + 3 + 5 + 20 + 5 + 2. The L and F groups are
  // the 25 lists; the two A members are plain arrays.
  for (int i = 0; i < 45; ++i) o.Add(fmt::format("I{:02}", i), NrbfValue::Int32(i * 1000 + 7));
  // The LL suffix makes the product 64-bit: i = 19 gives 18999999999995, far beyond an int.
  for (int i = 0; i < 20; ++i) o.Add(fmt::format("G{:02}", i), NrbfValue::Int64(i * 1000000000000LL - 5));
  for (int i = 0; i < 3; ++i) o.Add(fmt::format("B{}", i), NrbfValue::Bool(i % 2 == 0));
  // Hangul takes three bytes a syllable in UTF-8, so byte length and character count differ here.
  for (int i = 0; i < 5; ++i) o.Add(fmt::format("S{}", i), NrbfValue::String(fmt::format("텍스트 {}", i)));
  for (int i = 0; i < 20; ++i) {
    std::vector<int32_t> v(150);
    for (int j = 0; j < 150; ++j) v[static_cast<size_t>(j)] = i * j - 50;
    o.Add(fmt::format("L{:02}", i), NrbfValue::ListInt32(std::move(v)));
  }
  for (int i = 0; i < 5; ++i) {
    std::vector<float> v(150);
    // Steps of 0.25 are exact in a float (the largest value is 41.25), so comparing records for
    // equality involves no rounding.
    for (int j = 0; j < 150; ++j) v[static_cast<size_t>(j)] = static_cast<float>(j) * 0.25f + static_cast<float>(i);
    o.Add(fmt::format("F{}", i), NrbfValue::ListSingle(std::move(v)));
  }
  for (int i = 0; i < 2; ++i) {
    std::vector<int32_t> v(20);
    for (int j = 0; j < 20; ++j) v[static_cast<size_t>(j)] = i * 100 + j;
    o.Add(fmt::format("A{}", i), NrbfValue::ArrayInt32(std::move(v)));
  }
  return o;
}

using Clock = std::chrono::steady_clock;

// Microseconds per call: the median of 7 batches of `n` calls.
template <typename F>
double MicrosPerCall(int n, F&& f) {
  // Untimed warm-up calls, 210 of them for n = 2000.
  for (int i = 0; i < n / 10 + 10; ++i) f();
  std::vector<double> batches;
  for (int b = 0; b < 7; ++b) {
    auto t0 = Clock::now();
    for (int i = 0; i < n; ++i) f();
    // The clock is read once around the whole batch and the time divided by n, which spreads the
    // cost of reading it over the calls.
    batches.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / n);
  }
  std::sort(batches.begin(), batches.end());
  // Index 3 of the seven sorted times, so a single slow batch cannot become the result.
  return batches[batches.size() / 2];
}

// Returns the first executable match in PATH order, or an empty string when there is none; empty
// PATH entries are skipped.
std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
  }
  return {};
}

// Makes one shell word: a quote inside closes the string, adds an escaped quote and reopens it, so
// a'b becomes 'a'\''b'.
std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// A file that cannot be opened yields an empty vector, not an error.
std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The figures and the stream count only when ok is true; otherwise why holds the reason to print.
struct MonoFigures {
  bool ok = false;
  std::string why;
  double writeUs = 0, readUs = 0;
  std::vector<uint8_t> stream;
};

// Compiles the peer into a temporary folder, runs it with the same n, then collects its figures
// and its encoded stream.
MonoFigures RunMono(int n) {
  MonoFigures m;
  std::string mcs = FindProgram("mcs"), mono = FindProgram("mono");
  if (mcs.empty() || mono.empty()) {
    m.why = "Mono not found (install mono-mcs and mono-runtime; scripts/deps does)";
    return m;
  }
  // mkdtemp writes the final name over the X's, so this has to be a writable array.
  char pattern[] = "/tmp/quiver-nrbf-bench-XXXXXX";
  if (!mkdtemp(pattern)) {
    m.why = "cannot make a temporary folder";
    return m;
  }
  std::filesystem::path dir = pattern;
  std::string exe = (dir / "Assembly-CSharp.exe").string();
  std::string source = std::string(QUIVER_SOURCE_DIR) + "/tests/engine/storage/peer/Peer.cs";
  std::string out = (dir / "out.txt").string(), err = (dir / "err.txt").string();
  int rc = std::system((Quote(mcs) + " -nologo -out:" + Quote(exe) + " " + Quote(source) + " > " + Quote(err) + " 2>&1").c_str());
  if (rc == 0) {
    // Runs only after a successful compile, because the redirection empties err.txt, which would
    // still hold the compiler's messages.
    rc = std::system((Quote(mono) + " " + Quote(exe) + " bench " + std::to_string(n) + " " + Quote((dir / "mono.dat").string()) +
                      " > " + Quote(out) + " 2> " + Quote(err))
                         .c_str());
  }
  if (rc != 0) {
    auto e = ReadFile(err);
    m.why = "the Mono peer failed: " + std::string(e.begin(), e.end());
  } else {
    std::ifstream in(out);
    std::map<std::string, double> figures;
    std::string key;
    double value;
    while (in >> key >> value) figures[key] = value;
    // A missing key reads as 0, which the check on ok rejects; that also keeps main from dividing
    // by zero.
    m.writeUs = figures["write_us"];
    m.readUs = figures["read_us"];
    m.stream = ReadFile(dir / "mono.dat");
    m.ok = m.writeUs > 0 && m.readUs > 0;
    if (!m.ok) m.why = "the Mono peer printed no figures";
  }
  // With an error code remove_all reports failure without throwing, so a failed cleanup does not
  // lose the figures.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number parses as 0 and is raised to 1, so the division by n stays valid.
  const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  const NrbfObject record = BenchRecord();
  auto encoded = EncodeNrbf(record);
  if (!encoded) {
    std::fprintf(stderr, "encode failed: %s\n", encoded.error().c_str());
    return 1;
  }
  const std::vector<uint8_t> bytes = *encoded;
  // The round trip is proved before timing because the timed lambdas dereference their results
  // unchecked.
  auto check = DecodeNrbf(bytes, "BenchData");
  if (!check || !(*check == record)) {
    std::fprintf(stderr, "our round trip failed: %s\n", check ? "values differ" : check.error().c_str());
    return 1;
  }

  // Summing the sizes uses every result, so the compiler cannot drop the measured work.
  size_t sink = 0;
  const double writeUs = MicrosPerCall(n, [&] { sink += EncodeNrbf(record)->size(); });
  const double readUs = MicrosPerCall(n, [&] { sink += DecodeNrbf(bytes, "BenchData")->members.size(); });

  std::printf("NRBF codec: a record of %zu members (25 lists of 150 elements), %zu bytes, %d calls per batch\n",
              record.members.size(), bytes.size(), n);
  std::printf("  ours: write %8.2f us   read %8.2f us\n", writeUs, readUs);
  bool met = writeUs <= 200 && readUs <= 200;

  MonoFigures mono = RunMono(n);
  if (mono.ok) {
    std::printf("  Mono: write %8.2f us   read %8.2f us   (BinaryFormatter, same record, same run)\n", mono.writeUs,
                mono.readUs);
    std::printf("  ours / Mono: write %.3f   read %.3f\n", writeUs / mono.writeUs, readUs / mono.readUs);
    auto theirs = DecodeNrbf(mono.stream, "BenchData");
    std::printf("  Mono's stream: %zu bytes, %s; identical to ours: %s\n", mono.stream.size(),
                theirs && *theirs == record ? "decodes to the same record" : "DOES NOT decode to the same record",
                mono.stream == bytes ? "yes" : "no");
    // With Mono at 400 us, ours must take 100 us or less; without Mono only the 200 us limit
    // applies.
    met = met && writeUs <= mono.writeUs / 4 && readUs <= mono.readUs / 4;
  } else {
    std::printf("  Mono: skipped: %s\n", mono.why.c_str());
  }
  std::printf("  target (each <= 200 us%s): %s\n", mono.ok ? " and <= 1/4 of Mono's" : "", met ? "met" : "NOT MET");
  // A missed target is only printed; it does not change the exit status.
  return sink == 0 ? 2 : 0;
}
