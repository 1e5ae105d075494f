#pragma once

#include <QStackedWidget>
#include <QString>
#include <QWidget>

#include "app/platform/subscription.h"

namespace orlivo {

class AppContext;
class ConnectionControl;
class ControlStrip;
class PresetFlows;
class TopBar;

// The home page: top bar, control strip and the page area showing one of the four pages.
class MyHomePage : public QWidget {
  Q_OBJECT

 public:
  enum Page { kInputOutput = 0, kEqualizer = 1, kDelayPhase = 2, kAbout = 3 };

  // `title` is the application title; the page keeps it but does not show it.
  MyHomePage(AppContext& context, QString title, QWidget* parent = nullptr);

  // Switches the page area to `page` (0..3) and redraws the page buttons.
  void setCurrentPage(int page);
  int currentPage() const { return _tabController; }

  // Puts `widget` in place of the page at `page` (the home page takes ownership).
  void setPage(int page, QWidget* widget);
  QWidget* page(int page) const { return _pages->widget(page); }

  // A preset file opened from outside: asks whether to import it, as IMPORT would import it.
  void offerImport(const QString& path);

  const QString& title() const { return _title; }
  TopBar* topBar() const { return _topBar; }
  ControlStrip* controlStrip() const { return _strip; }
  QStackedWidget* pageArea() const { return _pages; }

 protected:
  // Once in its window, the page asks before the window closes on a live tuning not written.
  void showEvent(QShowEvent* event) override;

 private:
  // The connection control, the plug-in client and the initialisation dialog on
  // "quill-topic-init-started".
  void startConnection(AppContext& context);

  QString _title;
  // The page selector: 0 input/output, 1 equalizer/crossover, 2 delay/phase, 3 about.
  int _tabController = 0;
  TopBar* _topBar;
  ControlStrip* _strip;
  QStackedWidget* _pages;
  ConnectionControl* _connection = nullptr;
  PresetFlows* _flows = nullptr;
  // "quill-topic-init-started", for as long as the page lives.
  Subscription _initStarted;
};

}  // namespace orlivo
