// Small helpers the windows share to show the core's plain state on Qt widgets.
#pragma once

#include <QButtonGroup>
#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <string>
#include <string_view>

namespace halvane {

// The program's colours are 0x00BBGGRR values, as its colour file stores them.
inline QColor colourFromBgr(std::int32_t bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The program's UTF-8 text as a Qt string.
QString qtText(std::string_view value);

// Paints a widget's text in a 0x00BBGGRR colour (labels, buttons and edits alike).
void setFontColour(QWidget *widget, std::int32_t bgr);

// Sets a label's text, leaving the label alone when it already shows it (no needless repaint).
void setLabelText(QLabel *label, const std::string &value);

// The program's narrow type, Arial Narrow at a pixel size, or where it is not installed the
// narrow faces that stand in for it (metric-compatible first), before any wide fallback.
QFont narrowFont(int pixelSize, bool bold = false);

// How close the items of a radio group stand: the window's design spacing, or the style's.
enum class RadioSpacing : std::uint8_t { Tight, StyleDefault };

// Fills a group box with one radio button per item, row by row in `columns` columns, named
// GROUP_0, GROUP_1... after the group's object name, in one exclusive button group whose ids
// are the items' indexes.
QButtonGroup *fillRadioGroup(QGroupBox *group, const QStringList &items, int columns,
                             RadioSpacing spacing = RadioSpacing::Tight);

// Writes an image as a PNG file through the program's file writer: whole or not at all, never
// through a link planted at the name. False when it could not be written.
bool savePngFile(const QImage &image, const QString &path);

}  // namespace halvane
