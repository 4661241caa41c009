#pragma once

#include <QLocale>
#include <QString>

namespace nelvo {

// An axis value written with the value format "0.###": at least one digit before the decimal
// separator, at most three after it, no trailing zeros, no thousands separators; decimal
// separator and minus sign from the locale. Examples (C locale): 2500 -> "2500", 0.1 -> "0.1",
// 1234.56789 -> "1234.568", 1e-5 -> "0", -0.0001 -> "0", 1e25 -> "10000000000000000000000000".
QString axisLabelText(double value, const QLocale& locale);

}  // namespace nelvo
