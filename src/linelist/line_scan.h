#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue_layout.h"
#include "isotopologues.h"
#include "molecule.h"
#include "page_array.h"
#include "temperature_scaling.h"

namespace nelvo {

// Which value of a line a scan delivers.
enum class ScanQuantity {
  Intensities,  // positions 13-23, trimmed, in cm/molecule
  Energies,     // positions 30-39, untrimmed, in cm-1
};

struct ScanRequest {
  double lower = 0.0;  // inclusive wavenumber bounds (cm-1)
  double upper = 0.0;
  ScanQuantity quantity = ScanQuantity::Intensities;
  MoleculeSelection ticked{};  // molecules whose lines are taken
  double scale = 1.0;          // each delivered value is multiplied by this
  // Intensities at this temperature instead of 296 K: a line then has its
  // lower-state energy read too. The default scales nothing; energies are
  // never scaled.
  TemperatureScaling temperature{};
  // The file's form; none: recognised from its first line (lineListShapeOf).
  std::optional<LineListForm> form{};
  // Only lines of these isotopologues are taken; all when empty. A reduced
  // list's lines count as their molecule's principal isotopologue.
  std::vector<Isotopologue> isotopologues{};
  // A catalogue's taken lines have every field read (decodeCatalogueLine), so
  // that a field that is not a number fails the scan naming its line; a
  // reduced list's sinks check theirs.
  bool readsEveryField = false;
};

// Whether a scan of request multiplies each intensity by its temperature's factor.
inline bool scalesIntensities(const ScanRequest& request) noexcept {
  return request.quantity == ScanQuantity::Intensities && request.temperature.scales();
}

// One line a scan delivers.
struct ScanPoint {
  double x;      // the wavenumber
  double y;      // the value times the request's scale (and temperature factor)
  int molecule;  // 1..kMaxMoleculeNumber (1..kMoleculeCount from a reduced list)
  // Which of the records handed with the point to PointSink::addRun() is the
  // line's (in the room the padding leaves, so the point stays 24 bytes). No
  // default: a run's buffer of points is left unwritten until points fill it.
  std::uint32_t record;
};

// What a sink makes of a run ahead of its delivery (PointSink::prepareRun): the
// run's rows of text, say, or its points laid out for the sink's stores. The
// room starts at a page, aligned for any type.
class PreparedRun {
 public:
  // Room for `bytes` bytes from the start; what was there is dropped.
  char* room(std::size_t bytes) {
    if (bytes > capacity_) {
      storage_ = makePageArray<char>(bytes);
      capacity_ = bytes;
    }
    length_ = 0;
    return storage_.get();
  }
  // What was made is the first `length` bytes of the room.
  void setLength(std::size_t length) { length_ = length; }
  std::string_view bytes() const { return {storage_.get(), length_}; }

 private:
  PageArray<char> storage_;
  std::size_t capacity_ = 0;
  std::size_t length_ = 0;
};

// Receives the points of a scan, in file order.
class PointSink {
 public:
  virtual ~PointSink() = default;
  // molecule is 1..kMoleculeCount; y is the value times the request's scale.
  virtual void addPoint(int molecule, double x, double y) = 0;
  // The scan delivers its points a run at a time through here; a sink that
  // takes many points overrides it to spare a call per point.
  virtual void addPoints(std::span<const ScanPoint> points) {
    for (const ScanPoint& point : points) addPoint(point.molecule, point.x, point.y);
  }
  // How the scan delivers a run: its points and the run's records
  // (record_format.h), readable during the call, of which a point's `record`
  // is the index. A sink that wants the lines' text overrides this; the rest
  // take the points alone.
  virtual void addRun(std::span<const ScanPoint> points, const char* /*records*/) {
    addPoints(points);
  }
  // Work on a run that can be done before its turn: the scan calls this on the
  // thread that scanned the run, while the run's records are still in that
  // processor's cache, and may call it on several threads at once, each with
  // a PreparedRun of its own. A sink that prepares its runs writes what it
  // makes of the run into prepared and returns true; the run is then delivered
  // through addPreparedRun with those bytes. Returns false (the default) to
  // have it delivered through addRun.
  virtual bool prepareRun(std::span<const ScanPoint> /*points*/, const char* /*records*/,
                          PreparedRun& /*prepared*/) const {
    return false;
  }
  // Delivers a run that prepareRun prepared, in its turn.
  virtual void addPreparedRun(std::span<const ScanPoint> points, const char* records,
                              std::string_view /*prepared*/) {
    addRun(points, records);
  }
  // Called on the same thread after each block of records the scan has passed
  // without stopping, with how many of the file's whole records it has passed so
  // far: for progress. It may throw to end the scan early (a cancel); the points
  // delivered before stay delivered and the exception leaves the scan.
  virtual void recordsPassed(std::int64_t /*passed*/, std::int64_t /*records*/) {}
  // Called on the same thread, at most once per scan, when the scan meets a
  // record whose wavenumber is below the one before it: the list is out of
  // order (made elsewhere) and the scan, which stops at the first record above
  // its range, may miss lines. afterLine is the earlier record's line number,
  // from 1. Only the records the scan reads are compared: those up to the
  // first one above the range. Comes before the points of the run it is in.
  virtual void linesOutOfOrder(std::int64_t /*afterLine*/) {}
};

// Scans the line list at path from its first record and delivers every
// line of a ticked molecule with lower <= wavenumber <= upper to sink; returns
// how many it delivered. Every record up to the first one above upper has its
// wavenumber read (the scan stops there: the file is sorted); a line inside the
// range has its molecule read, and only a ticked line has its value (and, when
// the request scales intensities to a temperature, its energy) read. A
// molecule number outside 1..kMoleculeCount is skipped and not counted. A
// trailing partial record is never read. A descending wavenumber among the
// records read is told to the sink once (PointSink::linesOutOfOrder).
// Throws FileError or ConversionError at the failing record; the points
// delivered before it stay delivered. The file is closed on every path.
// That is a reduced list's scan; a catalogue (160- or 252-column form,
// recognised from the first line unless request.form says) is scanned by
// scanCatalogue, and a compressed file is refused (CompressedFileError).
std::int64_t scanLines(const std::string& path, const ScanRequest& request, PointSink& sink);

}  // namespace nelvo
