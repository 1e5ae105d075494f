// Redraws of a page that is not on screen wait until the page is shown; a page and the models it
// watches may go in either order.
#include "app/ui/when_shown.h"

#include <gtest/gtest.h>

#include <QStackedWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/platform/observable.h"
#include "app/ui/watch.h"
#include "tests/ui/support/ui_fixture.h"

namespace orlivo {
namespace {

using testkit::UiTest;

// A window with two pages, the first one shown, and two models.
class WhenShownTest : public UiTest {
 protected:
  WhenShownTest() : pages(new QStackedWidget(&window)), shown(new QWidget), hidden(new QWidget) {
    window.resize(200, 100);
    pages->resize(200, 100);
    pages->addWidget(shown);
    pages->addWidget(hidden);
  }

  // Makes `page` draw into `log` through one wrapper watching both models.
  void drawOn(QWidget* page, const std::string& name) {
    const std::function<void()> redraw = whenShown(page, [this, name] { log.push_back(name); });
    watch(names, page, redraw);
    watch(levels, page, redraw);
  }

  // The models outlive the window, whose pages stop watching them when they go.
  Observable names;
  Observable levels;
  std::vector<std::string> log;
  QWidget window;
  QStackedWidget* pages;
  QWidget* shown;
  QWidget* hidden;
};

TEST_F(WhenShownTest, AHiddenPageRedrawsOnceWhenShownAndAShownPageAtOnce) {
  showAndWait(&window);
  drawOn(shown, "shown");
  drawOn(hidden, "hidden");
  watch(levels, hidden, whenShown(hidden, [this] { log.push_back("hidden levels"); }));

  names.notify();
  levels.notify();
  names.notify();
  EXPECT_EQ(log, (std::vector<std::string>{"shown", "shown", "shown"}));

  log.clear();
  pages->setCurrentWidget(hidden);
  EXPECT_EQ(log, (std::vector<std::string>{"hidden", "hidden levels"}))
      << "each held redraw once, in the order first asked";

  log.clear();
  levels.notify();
  EXPECT_EQ(log, (std::vector<std::string>{"hidden", "hidden levels"}));
  log.clear();
  pages->setCurrentWidget(shown);
  EXPECT_EQ(log, std::vector<std::string>{"shown"})
      << "the first page held the change made while it was hidden";
  pages->setCurrentWidget(hidden);
  EXPECT_EQ(log, std::vector<std::string>{"shown"}) << "nothing held, nothing redrawn";
}

TEST_F(WhenShownTest, OutsideAWindowOnScreenEveryPageRedrawsAtOnce) {
  drawOn(shown, "shown");
  drawOn(hidden, "hidden");
  names.notify();
  EXPECT_EQ(log, (std::vector<std::string>{"shown", "hidden"}));
}

// Under AddressSanitizer, a listener left behind in a dead model or a dead page is a reported
// use after free, not a silent pass.
TEST_F(WhenShownTest, APageThatGoesBeforeItsModelsLeavesNoListenerBehind) {
  showAndWait(&window);
  drawOn(hidden, "hidden");
  names.notify();  // held while the page is hidden
  std::function<void()> kept = whenShown(hidden, [this] { log.emplace_back("kept"); });

  delete hidden;
  EXPECT_EQ(names.listenerCount(), 0u);
  EXPECT_EQ(levels.listenerCount(), 0u);
  names.notify();
  kept();
  EXPECT_TRUE(log.empty());
}

TEST_F(WhenShownTest, AModelThatGoesBeforeItsPageTakesItsRedrawsWithIt) {
  showAndWait(&window);
  auto device = std::make_unique<Observable>();
  Observable* gone = device.get();
  std::size_t listenersSeen = 0;
  watch(*device, hidden, whenShown(hidden, [&] { listenersSeen = gone->listenerCount(); }));
  watch(*device, shown, [&] { log.emplace_back("shown"); });
  device->notify();
  EXPECT_EQ(log, std::vector<std::string>{"shown"});

  device.reset();
  pages->setCurrentWidget(hidden);
  EXPECT_EQ(listenersSeen, 0u) << "the redraw noted for a dead model must not run";
  delete shown;  // its watch outlived the model
  delete hidden;
  EXPECT_EQ(log, std::vector<std::string>{"shown"});
}

}  // namespace
}  // namespace orlivo
