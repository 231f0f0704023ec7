#include "devicecatalog/ui/catalog_images.h"

#include <QBitmap>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include "base/ignore_case.h"
#include "base/read_file.h"
#include "outside/path.h"

namespace devicecatalog {

namespace {

// The image in `path` read as `format` only, so a file of another kind with
// a misleading extension counts as no image. The bytes come through
// ReadWholeFile, which refuses a named pipe or a device before reading: a
// catalog folder is shared, and an icon name must never make a view wait.
QImage ReadImage(const std::string& path, const char* format) {
  const base::FileContent content = base::ReadWholeFile(path);
  if (!content) return {};
  const std::string& bytes = content.bytes;
  QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer, format);
  reader.setDecideFormatFromContent(false);
  return reader.read();
}

}  // namespace

void CatalogImages::Reset(int size) {
  size_ = size;
  icons_.clear();
  cache_.clear();
}

int CatalogImages::Add(const QIcon& icon) {
  icons_.push_back(icon);
  return Count() - 1;
}

QIcon CatalogImages::Icon(int index) const {
  if (index < 0 || index >= Count()) return {};
  return icons_[static_cast<size_t>(index)];
}

int CatalogImages::GetImageIndex(const std::string& path, std::uint32_t transparent_color) {
  if (path.empty()) return -1;
  std::string key = base::ToLowerAscii(path);
  if (auto hit = cache_.find(key); hit != cache_.end()) return hit->second;
  if (key.size() < 4) return -1;
  const std::string ext = key.substr(key.size() - 4);
  // Catalog files write Windows paths; read them the way every other path
  // from our files is read.
  std::string file = outside::CPath(path).PathName();
  QImage image;
  if (ext == ".bmp") {
    image = ReadImage(file, "bmp");
    if (image.isNull()) return -1;
    image = image.convertToFormat(QImage::Format_ARGB32);
    QRgb transparent = 0xFF000000u | (transparent_color & 0xFFFFFFu);
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if (line[x] == transparent) line[x] = 0;
    }
  } else if (ext == ".ico") {
    image = ReadImage(file, "ico");
    if (image.isNull()) return -1;
  } else {
    return -1;
  }
  QPixmap pixmap =
      QPixmap::fromImage(image.scaled(size_, size_, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  int index = Add(QIcon(pixmap));
  cache_.emplace(std::move(key), index);
  return index;
}

}  // namespace devicecatalog
