#include "exports.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "avimemo.h"
#include "path_arg.h"

namespace avimemo_python {

namespace py = pybind11;

namespace {

constexpr int16_t kNotWritten = -1;  // no character code the library writes

py::bytes Bytes(const char* p, size_t n) { return py::bytes(p, n); }

// GetAVIMemoFile gives no length and adds no NUL: the comment is what two
// calls write alike, one into 0x00 bytes and one into 0xFF bytes (beyond the
// text each buffer keeps its filling).  A movie that changed between the two
// calls is asked again.
py::object MemoFile(py::handle path) {
  const PathArg p = TakePath(path);
  int16_t code = kNotWritten;
  char zeros[AVIMEMO_COMMENT_CAP], ones[AVIMEMO_COMMENT_CAP];
  size_t length = 0;
  {
    py::gil_scoped_release nogil;
    for (int attempt = 0; attempt < 3; ++attempt) {
      int16_t code0 = kNotWritten, code1 = kNotWritten;
      std::memset(zeros, 0x00, sizeof zeros);
      std::memset(ones, 0xFF, sizeof ones);
      GetAVIMemoFile(p.bytes.c_str(), &code0, zeros);
      GetAVIMemoFile(p.bytes.c_str(), &code1, ones);
      code = code0;
      length = 0;
      while (length < sizeof zeros && zeros[length] == ones[length]) ++length;
      bool fillings = code0 == code1;
      for (size_t i = length; fillings && i < sizeof zeros; ++i)
        fillings = zeros[i] == '\x00' && ones[i] == '\xFF';
      if (fillings) break;
    }
  }
  if (code == kNotWritten) return py::none();
  return py::make_tuple(code, Bytes(zeros, length));
}

// The status and the 80-byte record (zeros where the call wrote nothing).
std::pair<int32_t, py::bytes> MemoFileInfo(py::handle path) {
  const PathArg p = TakePath(path);
  ShootingInfo info;
  std::memset(&info, 0, sizeof info);
  int32_t status;
  {
    py::gil_scoped_release nogil;
    status = GetAVIMemoFileInfo(p.bytes.c_str(), &info);
  }
  return {status, Bytes(reinterpret_cast<const char*>(&info), sizeof info)};
}

using Entries = std::vector<std::pair<int16_t, int16_t>>;

// The root as GetAVIZMetaRootFile (capacity: None; an array of the most
// entries a file can declare) or GetAVIZMetaRootFileEx writes it; None when
// it wrote no item count and character code.
py::object RootFile(py::handle path, std::optional<uint32_t> capacity) {
  const PathArg p = TakePath(path);
  uint16_t count = 0, length1 = 0, length2 = 0;
  int16_t code = kNotWritten;
  std::vector<char> text1(AVIMEMO_MEMO_TEXT_CAP, 0), text2(AVIMEMO_MEMO_TEXT_CAP, 0);
  // No file declares more entries than that: a larger capacity is that one.
  const uint32_t entries = std::min<uint32_t>(capacity.value_or(AVIMEMO_MAX_ITEM_ENTRIES),
                                              AVIMEMO_MAX_ITEM_ENTRIES);
  std::vector<MemoItemEntry> table(std::max<uint32_t>(entries, 1), MemoItemEntry{0, 0});
  {
    py::gil_scoped_release nogil;
    if (capacity)
      GetAVIZMetaRootFileEx(p.bytes.c_str(), &count, &code, &length1, text1.data(), &length2,
                            text2.data(), table.data(), entries);
    else
      GetAVIZMetaRootFile(p.bytes.c_str(), &count, &code, &length1, text1.data(), &length2,
                          text2.data(), table.data());
  }
  if (code == kNotWritten) return py::none();
  Entries listed;
  const uint32_t written = std::min<uint32_t>(count, entries);
  listed.reserve(written);
  for (uint32_t i = 0; i < written; ++i) listed.emplace_back(table[i].primary, table[i].secondary);
  const size_t n1 = std::min<size_t>(length1, AVIMEMO_MEMO_TEXT_CAP);
  const size_t n2 = std::min<size_t>(length2, AVIMEMO_MEMO_TEXT_CAP);
  return py::make_tuple(count, code, Bytes(text1.data(), n1), Bytes(text2.data(), n2),
                        std::move(listed));
}

// A barcode chain as GetAVIZMetaRootFileBC (offsetCapacity: None; an array
// of the most offsets ever written) or GetAVIZMetaRootFileBCEx writes it:
// the field count, the block (the length the call wrote) and the offsets
// written.
std::tuple<uint16_t, py::bytes, std::vector<uint32_t>> RootFileBc(
    py::handle path, uint16_t firstItem, uint32_t bufferSize,
    std::optional<uint32_t> offsetCapacity) {
  const PathArg p = TakePath(path);
  uint16_t fieldCount = 0;
  uint32_t length = bufferSize;
  std::vector<char> buffer(std::max<uint32_t>(bufferSize, 1), 0);
  // No more offsets than that are ever written: a larger capacity is that one.
  const uint32_t offsets = std::min<uint32_t>(
      offsetCapacity.value_or(AVIMEMO_MAX_FIELD_OFFSETS), AVIMEMO_MAX_FIELD_OFFSETS);
  std::vector<uint32_t> table(std::max<uint32_t>(offsets, 1), 0);
  {
    py::gil_scoped_release nogil;
    if (offsetCapacity)
      GetAVIZMetaRootFileBCEx(p.bytes.c_str(), &firstItem, &fieldCount, buffer.data(), &length,
                              table.data(), offsets);
    else
      GetAVIZMetaRootFileBC(p.bytes.c_str(), &firstItem, &fieldCount, buffer.data(), &length,
                            table.data());
  }
  table.resize(std::min<uint32_t>(fieldCount, offsets));
  return {fieldCount, Bytes(buffer.data(), std::min(length, bufferSize)), std::move(table)};
}

// One string of a block; None for AVIMEMO_NO_STRING.
py::object StringInfo(const py::bytes& block, uint16_t index) {
  const std::string bytes = block;
  if (bytes.size() > 0xFFFF) throw py::value_error("a block holds at most 65535 bytes");
  const uint16_t blockLength = static_cast<uint16_t>(bytes.size());
  std::vector<char> dest(bytes.size() + 1, 0);
  uint16_t stringLength = 0;
  const int32_t result =
      GetAVIZMetaStringInfo(bytes.data(), &blockLength, &index, dest.data(), &stringLength);
  if (result == AVIMEMO_NO_STRING) return py::none();
  return Bytes(dest.data(), std::min<size_t>(stringLength, bytes.size()));
}

}  // namespace

void AddExports(py::module_& m) {
  m.def("memo_file", &MemoFile, py::arg("path"),
        "GetAVIMemoFile: (char code, text) or None when it wrote nothing.");
  m.def("memo_file_info", &MemoFileInfo, py::arg("path"),
        "GetAVIMemoFileInfo: (status, the 80-byte record, zeros where unwritten).");
  m.def("root_file", &RootFile, py::arg("path"), py::arg("entry_capacity") = py::none(),
        "GetAVIZMetaRootFile, or GetAVIZMetaRootFileEx with a capacity: (item count, char "
        "code, text1, text2, entries) or None when it wrote no item count.");
  m.def("root_file_bc", &RootFileBc, py::arg("path"), py::arg("first_item"),
        py::arg("buffer_size"), py::arg("offset_capacity") = py::none(),
        "GetAVIZMetaRootFileBC, or GetAVIZMetaRootFileBCEx with a capacity: (field count, "
        "block, offsets).");
  m.def("string_info", &StringInfo, py::arg("block"), py::arg("index"),
        "GetAVIZMetaStringInfo: the string, or None for 65535.");
}

}  // namespace avimemo_python
