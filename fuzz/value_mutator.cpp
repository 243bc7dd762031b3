// A mutation that puts hostile numbers into the numeric fields of real
// records: infinities, NaN, +-1e308, denormals, the ends of the 32-bit
// range and zero. It finds the records by their tags (a name of capitals
// padded with zeros) and writes over a field at a 4-byte step from the tag,
// where the headers and bodies keep their numbers; in a file without tags
// (a size table, an image) it writes at any place. Every other mutation is
// libFuzzer's own. Linked into the libFuzzer programs only.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

constexpr const char* kTags[] = {"POINT", "CURVE", "REGION", "LAYER",  "TEXTURE", "DYE",
                                 "GRAD",  "LIGHT", "ENV",    "SPLINE", "TEXT"};
// How far after a tag a record's numbers may lie (its header and the start
// of its body).
constexpr std::size_t kFieldReach = 256;
constexpr std::size_t kFieldStep = 4;

const double kDoubles[] = {std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(),
                           1e308,
                           -1e308,
                           std::numeric_limits<double>::denorm_min(),
                           -std::numeric_limits<double>::denorm_min(),
                           0.0,
                           1e9,
                           -1e9,
                           2147483648.0,
                           1e-300};
const float kFloats[] = {std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::denorm_min()};
const std::int32_t kInts[] = {std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::max(), 0, -1};

// Where the records start: each tag followed by a zero byte.
std::vector<std::size_t> record_starts(const std::uint8_t* data, std::size_t size) {
  std::vector<std::size_t> starts;
  for (const char* tag : kTags) {
    const std::size_t n = std::strlen(tag);
    for (std::size_t i = 0; i + n < size; ++i)
      if (std::memcmp(data + i, tag, n) == 0 && data[i + n] == 0) starts.push_back(i);
  }
  return starts;
}

template <class T>
void put(std::uint8_t* data, std::size_t size, std::size_t at, const T& value) {
  if (at + sizeof value <= size) std::memcpy(data + at, &value, sizeof value);
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
  std::minstd_rand random(seed);
  if (size == 0 || random() % 2 == 0) return LLVMFuzzerMutate(data, size, maxSize);
  const std::vector<std::size_t> starts = record_starts(data, size);
  std::size_t at;
  if (starts.empty()) {
    at = random() % size;
  } else {
    at = starts[random() % starts.size()] + kFieldStep * (random() % (kFieldReach / kFieldStep));
  }
  switch (random() % 3) {
    case 0:
      put(data, size, at, kDoubles[random() % std::size(kDoubles)]);
      break;
    case 1:
      put(data, size, at, kFloats[random() % std::size(kFloats)]);
      break;
    default:
      put(data, size, at, kInts[random() % std::size(kInts)]);
      break;
  }
  return size;
}
