// Writes the program's logo as a Windows icon file, for the executable's icon
// resource: the logo drawn at each size the shell shows, each entry a PNG
// (which Windows reads in icons from Vista on).
//   quaystone-icon OUTPUT.ico
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QtEndian>
#include <cstdio>

#include "ui/dx_images.h"

namespace {

void AppendLittleEndian16(QByteArray& Out, quint16 Value) {
  const quint16 le = qToLittleEndian(Value);
  Out.append(reinterpret_cast<const char*>(&le), 2);
}

void AppendLittleEndian32(QByteArray& Out, quint32 Value) {
  const quint32 le = qToLittleEndian(Value);
  Out.append(reinterpret_cast<const char*>(&le), 4);
}

// The icon file format: a header, one directory entry per image, the images.
QByteArray PackIcon(const QList<QPair<int, QByteArray>>& Pngs) {
  QByteArray out;
  AppendLittleEndian16(out, 0);  // reserved
  AppendLittleEndian16(out, 1);  // an icon, not a cursor
  AppendLittleEndian16(out, static_cast<quint16>(Pngs.size()));
  quint32 offset = 6 + 16 * static_cast<quint32>(Pngs.size());
  for (const auto& [size, png] : Pngs) {
    const char side = size >= 256 ? 0 : static_cast<char>(size);  // 0 stands for 256
    out.append(side).append(side);
    out.append('\0').append('\0');  // no palette, reserved
    AppendLittleEndian16(out, 1);   // colour planes
    AppendLittleEndian16(out, 32);  // bits per pixel
    AppendLittleEndian32(out, static_cast<quint32>(png.size()));
    AppendLittleEndian32(out, offset);
    offset += static_cast<quint32>(png.size());
  }
  for (const auto& entry : Pngs) out.append(entry.second);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: quaystone-icon OUTPUT.ico\n");
    return 2;
  }
  const QIcon logo = quaystone::GetLogoImage();
  QList<QPair<int, QByteArray>> pngs;
  for (const int size : {16, 20, 24, 32, 40, 48, 64, 256}) {
    const QImage image = logo.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image.width() != size || !image.save(&buffer, "PNG")) {
      std::fprintf(stderr, "quaystone-icon: cannot draw the logo at %d pixels\n", size);
      return 1;
    }
    pngs.append({size, png});
  }
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::WriteOnly) || file.write(PackIcon(pngs)) < 0 || !file.flush()) {
    std::fprintf(stderr, "quaystone-icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
