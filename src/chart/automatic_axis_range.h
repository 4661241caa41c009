#pragma once

#include <qcustomplot.h>

namespace nelvo {

// The automatic range of a linear axis for the extrema of drawable values, as QCPRange accepts
// it: a range of zero or almost zero width (under 1E-270) opened a little around its middle; one
// whose limits have the same sign and a ratio beyond the doubles (refused for the sake of
// logarithmic axes) taken to 0. Other ranges come back as they are.
QCPRange automaticLinearRange(QCPRange data);

// The automatic range of a logarithmic axis for the extrema of drawable values (the minimum 0
// when sticks are plotted; found false when there are none: the first decade, 1 .. 10).
// With a finite weakestPositive (the smallest value above 0, when the axis starts at the weakest
// point) it starts at the power of ten at or below it, and ends a decade above it when the data
// end there; its start is raised as far as QCPRange needs (limits within a ratio of 1E300).
// Otherwise it starts at the minimum, or at 1 when that is 0 or below; a range that ends there
// too spans the decade 1 .. 10, or half a decade either side of its value.
QCPRange automaticLogarithmicRange(QCPRange data, bool found, double weakestPositive);

}  // namespace nelvo
