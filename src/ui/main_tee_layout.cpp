// The window definition: the controls of the tool bars, the chart and the
// drawer with their names, texts, places and sizes.
#include <QHBoxLayout>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>

#include "main_tee.h"
#include "plot/qt_text.h"

namespace nelvo {

namespace {

constexpr int kTopBarHeight = 40;
constexpr int kBottomBarHeight = 30;
constexpr int kDrawerWidth = 250;

// The three-bar icon of the drawer button.
QIcon drawerIcon() {
  // The new pixmap's contents are undefined until filled; transparent keeps only the three bars
  // visible. Its 24 by 24 size matches the icon size MasterButton is given.
  QPixmap pixmap(24, 24);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QPen(QColor(60, 60, 60), 2));
  // Three 2-pixel lines at y 6, 12 and 18, each from x 4 to 20, leave a 4-pixel margin on either
  // side.
  for (int y : {6, 12, 18}) painter.drawLine(4, y, 20, y);
  return QIcon(pixmap);
}

// A full-width bar whose controls stand side by side without gaps.
QWidget* toolBar(QWidget* parent, const char* name, int height) {
  // Zero margins and zero spacing let the fixed widths add up exactly to the x positions that
  // createTopToolBar lists. The layout is installed on the bar, so callers get it back with
  // bar->layout() and cast it to QHBoxLayout.
  auto* bar = new QWidget(parent);
  bar->setObjectName(QString::fromLatin1(name));
  bar->setFixedHeight(height);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  return bar;
}

// A fixed size keeps the layout from stretching the button. Auto-raise is off so the button keeps
// its frame; textButton turns it back on.
QToolButton* toolButton(QWidget* parent, const char* name, QSize size) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setFixedSize(size);
  button->setAutoRaise(false);
  return button;
}

// The colour is a style-sheet colour name put into the rule, so "red" gives "color: red".
// Auto-raise draws the button flat until the mouse is over it.
QToolButton* textButton(QWidget* parent, const char* name, QSize size, const QString& text,
                        const char* colour) {
  QToolButton* button = toolButton(parent, name, size);
  button->setText(text);
  button->setAutoRaise(true);
  button->setStyleSheet(QStringLiteral("QToolButton { font-weight: bold; color: %1; }")
                            .arg(QString::fromLatin1(colour)));
  return button;
}

}  // namespace

// The controls are children of the returned bar, and the caller places the bar. MasterButton is
// square to nothing: it is 80 wide and as tall as the bar.
QWidget* TForm1::createTopToolBar() {
  auto* bar = toolBar(this, "ToolBar1", kTopBarHeight);
  auto* row = static_cast<QHBoxLayout*>(bar->layout());

  MasterButton = toolButton(bar, "MasterButton", {80, kTopBarHeight});
  MasterButton->setIcon(drawerIcon());
  MasterButton->setIconSize({24, 24});
  Label1 = new QLabel(QStringLiteral("Lower wvn:"), bar);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFixedWidth(72);
  Edit1 = new QLineEdit(bar);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setFixedSize(100, 25);
  Label2 = new QLabel(QStringLiteral("Upper wvn:"), bar);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setFixedWidth(72);
  Edit2 = new QLineEdit(bar);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setFixedSize(100, 25);
  SpeedButton2 = toolButton(bar, "SpeedButton2", {145, kTopBarHeight});
  SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  SpeedButton2->hide();  // the dormant converter: nothing shows it
  ComboBox1 = new QComboBox(bar);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->addItems(
      {QStringLiteral("Intens"), QStringLiteral("Energ"), QStringLiteral("HW (air)")});
  ComboBox1->setCurrentIndex(0);
  ComboBox1->setFixedSize(80, kTopBarHeight);
  btPlot = toolButton(bar, "btPlot", {80, kTopBarHeight});
  btPlot->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
  btPlot->setIconSize({24, 24});
  // The button starts hidden, and Enter in a range field plots only while it is visible.
  btPlot->hide();

  // Hints for what the icons and fields do.
  MasterButton->setToolTip(QStringLiteral("Molecules and settings"));
  btPlot->setToolTip(QStringLiteral("Plot the ticked molecules in this range (Enter)"));
  Edit1->setToolTip(QStringLiteral("Lower wavenumber of the plot, cm-1"));
  Edit2->setToolTip(QStringLiteral("Upper wavenumber of the plot, cm-1"));
  ComboBox1->setToolTip(
      QStringLiteral("What to plot: line intensities, lower-level energies or air half-widths"));

  // Label1 at x 120, Edit1 at 192, Label2 at 320, Edit2 at 392; the list and the
  // plot button at the right end.
  row->addWidget(MasterButton);
  // This spacing gives the positions in the comment above: 80 + 40 = 120 for Label1, then 120 + 72
  // = 192 for Edit1, then 192 + 100 + 28 = 320 for Label2, then 320 + 72 = 392 for Edit2.
  row->addSpacing(40);
  row->addWidget(Label1);
  row->addWidget(Edit1);
  row->addSpacing(28);
  row->addWidget(Label2);
  row->addWidget(Edit2);
  // The two stretches have equal factors, so SpeedButton2 would sit centred in the gap between
  // Edit2 and ComboBox1 if it were shown. While it is hidden, the gap is simply free space.
  row->addStretch(1);
  row->addWidget(SpeedButton2);
  row->addStretch(1);
  row->addWidget(ComboBox1);
  row->addWidget(btPlot);
  return bar;
}

QWidget* TForm1::createBottomToolBar() {
  // The read-out in the middle needs two lines of the window's font: the usual
  // font fits the bar's 30 pixels, a larger one makes the bar as tall as it needs.
  auto* bar =
      toolBar(this, "ToolBar2", std::max(kBottomBarHeight, 2 * fontMetrics().lineSpacing()));
  auto* row = static_cast<QHBoxLayout*>(bar->layout());

  btUndoZoom =
      textButton(bar, "btUndoZoom", {80, kBottomBarHeight}, QStringLiteral("UndoZoom"), "red");
  // Escape undoes the zoom only while this button is visible.
  btUndoZoom->hide();
  btOpen = toolButton(bar, "btOpen", {80, kBottomBarHeight});
  btOpen->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  btOpen->setToolTip(QStringLiteral("Select NELVO database (unavailable in Demo)"));
  btSave =
      textButton(bar, "btSave", {150, kBottomBarHeight}, QStringLiteral("Save Chart"), "black");
  // Ctrl+S does nothing until this button is shown.
  btSave->hide();

  // The free middle holds the read-outs and notices.
  Status = new StatusPanel(bar);
  row->addWidget(btUndoZoom);
  row->addWidget(btOpen);
  // Stretch factor 1 gives Status all the width the fixed buttons leave over (80 + 80 + 150 when
  // all three are shown). Hidden buttons take no width.
  row->addWidget(Status, 1);
  row->addWidget(btSave);
  return bar;
}

void TForm1::createChart() {
  Chart1 = new LineChart(this);
  Chart1->setObjectName(QStringLiteral("Chart1"));
  Chart1->setMinimumSize(200, 150);
  defineLineListChart(*Chart1);
  // Each tick's label text comes from Chart1GetAxisLabel.
  Chart1->setTickLabelHook(
      [this](const LineChart::TickLabel& tick) { return Chart1GetAxisLabel(tick); });
}

void TForm1::createDrawer() {
  MultiView1 = new SlideDrawer(kDrawerWidth, this);
  MultiView1->setObjectName(QStringLiteral("MultiView1"));
  Label3 = new QLabel(QStringLiteral("Select molecules:"), MultiView1);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->move(64, 8);
  const auto checkBox = [this](const char* name, int x, int width) {
    auto* box = new QCheckBox(QString::fromLatin1(name), MultiView1);
    box->setObjectName(QString::fromLatin1(name));
    // All three boxes sit at y 32, 19 pixels high. The extra molecule rows start 22 pixels lower,
    // at 54.
    box->setGeometry(x, 32, width, 19);
    return box;
  };
  H2O = checkBox("H2O", 8, 57);
  CO2 = checkBox("CO2", 80, 65);
  O3 = checkBox("O3", 160, 49);

  // Settings below the molecule boxes.
  AxisEdgeLabel = new QLabel(QStringLiteral("Intensity axis starts at:"), MultiView1);
  AxisEdgeLabel->setObjectName(QStringLiteral("AxisEdgeLabel"));
  AxisEdgeLabel->setGeometry(8, 64, 234, 19);
  const auto radioButton = [this](const char* name, const QString& text, int y) {
    auto* button = new QRadioButton(text, MultiView1);
    button->setObjectName(QString::fromLatin1(name));
    // The radio text alone lacks the label's context, so the two are joined, for example
    // "Intensity axis starts at the weakest plotted line".
    button->setAccessibleName(QStringLiteral("Intensity axis starts at ") + text);
    button->setGeometry(16, y, 226, 19);
    return button;
  };
  AxisEdgeFixed = radioButton("AxisEdgeFixed", QStringLiteral("1E-25 cm/molecule"), 86);
  // The two radio buttons are 22 pixels apart, the same step as the molecule rows.
  AxisEdgeWeakest = radioButton("AxisEdgeWeakest", QStringLiteral("the weakest plotted line"), 108);
  AxisEdgeFixed->setToolTip(
      QStringLiteral("Weaker lines lie below the axis; the bottom bar counts them"));
  AxisEdgeWeakest->setToolTip(QStringLiteral("Every plotted line is in view"));

  TemperatureLabel = new QLabel(QStringLiteral("Temperature:"), MultiView1);
  TemperatureLabel->setObjectName(QStringLiteral("TemperatureLabel"));
  TemperatureLabel->setGeometry(8, 138, 96, 19);
  TemperatureEdit = new QLineEdit(MultiView1);
  TemperatureEdit->setObjectName(QStringLiteral("TemperatureEdit"));
  TemperatureEdit->setAccessibleName(QStringLiteral("Temperature in kelvin"));
  TemperatureEdit->setToolTip(
      QStringLiteral("The temperature the intensities are plotted at, in kelvin"));
  TemperatureEdit->setGeometry(104, 136, 80, 23);
  TemperatureLabel->setBuddy(TemperatureEdit);
  TemperatureUnit = new QLabel(QStringLiteral("K"), MultiView1);
  TemperatureUnit->setObjectName(QStringLiteral("TemperatureUnit"));
  TemperatureUnit->setAccessibleName(QStringLiteral("kelvin"));
  TemperatureUnit->setGeometry(190, 138, 20, 19);
  for (QWidget* control :
       std::initializer_list<QWidget*>{AxisEdgeLabel, AxisEdgeFixed, AxisEdgeWeakest,
                                       TemperatureLabel, TemperatureEdit, TemperatureUnit}) {
    // Each setting is stored with its y as built here, before any extra molecule boxes exist.
    // layoutMoleculeBoxes moves each one to that base plus 22 per row of boxes. For example, four
    // extra boxes make two rows, so TemperatureLabel moves from 138 to 182.
    belowMoleculeBoxes_.emplace_back(control, control->y());
  }
}

}  // namespace nelvo
