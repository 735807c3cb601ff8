#include "qt/windows/qtwidgets.h"

#include <QBuffer>
#include <QByteArray>
#include <QPalette>

#include <filesystem>
#include <string_view>

#include "files/atomicfile.h"

#include "qt/windows/qtplatform.h"

namespace halvane {

QString qtText(std::string_view value) {
  return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

void setFontColour(QWidget *widget, std::int32_t bgr) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colourFromBgr(bgr));
  palette.setColor(QPalette::ButtonText, colourFromBgr(bgr));
  palette.setColor(QPalette::Text, colourFromBgr(bgr));
  widget->setPalette(palette);
}

QFont narrowFont(int pixelSize, bool bold) {
  QFont font;
  font.setFamilies({"Arial Narrow", "Liberation Sans Narrow", "Nimbus Sans Narrow",
                    "DejaVu Sans Condensed"});
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

void setLabelText(QLabel *label, const std::string &value) {
  const QString shown = qtText(value);
  if (label->text() != shown) label->setText(shown);
}

bool savePngFile(const QImage &image, const QString &path) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return false;
  const std::filesystem::path target(path.toStdString());
  return !writeFileAtomically(target, std::string_view(bytes.constData(),
                                                       static_cast<std::size_t>(bytes.size())));
}

}  // namespace halvane
