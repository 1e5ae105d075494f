#pragma once

#include <QString>
#include <QWidget>

#include "app/ui/active_language.h"
#include "app/ui/qt_translations.h"

namespace orlivo {

class AppContext;
class MyHomePage;
class OverlayHost;

// The root of everything the application shows: the home page under the overlay layer (dialogs
// and toasts). It redraws every text when the language setting changes.
class VeltraneApp : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kTitle = "O&V DSP";

  explicit VeltraneApp(AppContext& context, QWidget* parent = nullptr);

  MyHomePage* homePage() const { return _home; }
  OverlayHost* overlay() const { return _overlay; }
  const QString& title() const { return _title; }

  // Repaints every widget so each text is chosen again in the active language.
  void redrawTexts();

 private:
  const ActiveLanguage& _language;
  QString _title;
  MyHomePage* _home;
  OverlayHost* _overlay;
  QtTranslations _qtTexts;
};

}  // namespace orlivo
