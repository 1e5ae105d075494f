#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

namespace orlivo::testkit {

// Takes the addresses the application hands to the desktop for one scheme, instead of the system
// opening them, for as long as it lives.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  explicit UrlRecorder(QString scheme) : _scheme(std::move(scheme)) {
    QDesktopServices::setUrlHandler(_scheme, this, "record");
  }
  ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(_scheme); }
  UrlRecorder(const UrlRecorder&) = delete;
  UrlRecorder& operator=(const UrlRecorder&) = delete;

  QList<QUrl> urls;

 public slots:
  void record(const QUrl& url) { urls.append(url); }

 private:
  QString _scheme;
};

}  // namespace orlivo::testkit
