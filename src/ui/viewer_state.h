#pragma once

#include <cstdint>
#include <string>

#include "linelist/molecule.h"
#include "viewer/intensity_axis_edge.h"
#include "viewer/view_refresh.h"

namespace nelvo {

// The viewer's state: everything the window's handlers remember between events,
// in one place. The window's controls show parts of it; each field says which
// control or chart setting follows it and who writes it.
//
// The wavenumber range appears in several places, each with its own meaning:
//  - nu1/nu2: the open file's range, fixed once the file is opened;
//  - WvMin/WvMax: the range of the last plot command (the file's range before
//    the first plot), what UndoZoom writes back into the range fields;
//  - the range fields Edit1/Edit2: what the next plot command reads; written at
//    opening, by zoom, scroll and undo, and by the user;
//  - the chart's bottom axis: what is shown now; automatic (the plotted lines'
//    span) until a zoom or scroll fixes it;
//  - the chart's saved scales: what the chart's undo puts back.
struct ViewerState {
  double nu1 = 0.0;                 // wavenumber (cm-1) of the open file's first record
  double nu2 = 0.0;                 // wavenumber (cm-1) of its last record
  std::string gsFname;              // the open line list, its path as the file system spells it
  std::int64_t countLines = 0;      // records in the open file
  std::int64_t countProcessed = 0;  // lines plotted by the last completed plot command
  int countMol = kMoleculeCount;    // molecules known to the viewer
  int countSelMol = 0;              // molecules ticked at the last refresh
  // Scale of plotted values, set by the refresh from the chosen quantity and
  // undone by the left-axis labels.
  double KFactor = kIntensityFactor;
  double WvMin = 0.0;  // lower wavenumber (cm-1) of the last plot command
  double WvMax = 0.0;  // upper wavenumber (cm-1) of the last plot command
  bool bZoom = false;  // the chart is zoomed: the refresh shows UndoZoom
  // Where the intensity axis starts, as chosen in the drawer and kept in the
  // settings; the radio buttons AxisEdgeFixed/AxisEdgeWeakest show it, the
  // chart's axis and the "lines lie below" notice follow it.
  IntensityAxisEdge lowerEdge = IntensityAxisEdge::Fixed;
  // Kelvin of the next plot of intensities and of the intensity axis's caption:
  // the drawer's temperature field, remembered between runs.
  double temperature = kReferenceKelvin;
};

}  // namespace nelvo
