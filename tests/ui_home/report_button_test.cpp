// REPORT… on the home page: the report of the tuning that plays now, as PDF and HTML, in the
// interface's language; reached by a click, by Ctrl+P and by assistive technology.
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include "app/store/data_center.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/my_home_page.h"
#include "app/ui/overlay_host.h"
#include "app/ui/toast.h"
#include "tests/support/the.h"
#include "tests/ui_home/home_fixture.h"

namespace orlivo::testkit {
namespace {

class ReportButtonTest : public HomeUiTest {
 protected:
  void SetUp() override { start(); }

  // Found by its object name; null if the page has no such button.
  ClickButton* reportButton() const { return app->findChild<ClickButton*>("ReportButton"); }
  // A file that is missing or cannot be opened gives empty content, so the checks on its beginning
  // or its text fail by themselves.
  QByteArray contentOf(const QString& name) const {
    QFile file(pathOf(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

TEST_F(ReportButtonTest, WritesTheLiveTuningAsPdfAndHtml) {
  // An edit not written into any mode: the report shows what plays.
  the<DataCenter>().activeMode.delays[0] = 73;
  // Given without a suffix; both names, golf.pdf and golf.html, are derived from it.
  chooser.answers.push_back(pathOf("golf"));
  ASSERT_NE(reportButton(), nullptr);
  click(reportButton());
  ASSERT_EQ(chooser.requests.size(), 1u);
  EXPECT_TRUE(chooser.requests[0].save);
  EXPECT_EQ(chooser.requests[0].extension, "pdf");
  EXPECT_TRUE(contentOf("golf.pdf").startsWith("%PDF-"));
  const QString html = QString::fromUtf8(contentOf("golf.html"));
  // 73 steps of 0.02 ms are 1.46 ms, and sound at about 340 m/s goes 49.6 cm in that time.
  EXPECT_TRUE(html.contains("1.46 ms / 49.6 cm"));
  EXPECT_TRUE(html.contains("MODE 1"));
  EXPECT_FALSE(html.contains("Amplifier")) << "no processor has told its model";
  EXPECT_EQ(overlay().toast()->text(), "Report saved: golf.pdf");
}

TEST_F(ReportButtonTest, CancelledDialogWritesNothing) {
  // No answer is queued, so the dialog opens and is cancelled.
  click(reportButton());
  ASSERT_EQ(chooser.requests.size(), 1u);
  EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ReportButtonTest, CtrlPAsksForTheFileToo) {
  // The key goes to the page, not to the button, so the shortcut has to work without the button
  // having the focus.
  QTest::keyClick(app->homePage(), Qt::Key_P, Qt::ControlModifier);
  // Lets events queued by the key press run before the requests are counted.
  QCoreApplication::processEvents();
  EXPECT_EQ(chooser.requests.size(), 1u);
}

TEST_F(ReportButtonTest, NamedAndWrittenInTheInterfacesLanguage) {
  EXPECT_EQ(reportButton()->labelText(), "REPORT…");
  EXPECT_EQ(accessibleName(reportButton()), "Tuning report (Ctrl+P)");
  // The same button must change its label and its accessible name while the app runs.
  chooseLanguage("zh");
  EXPECT_EQ(reportButton()->labelText(), "报告…");
  EXPECT_EQ(accessibleName(reportButton()), "调音报告（Ctrl+P）");
  // Here the suffix is already given: the PDF keeps the name, and the HTML beside it swaps .pdf
  // for .html. The Chinese name must survive in both the file system and the notice.
  chooser.answers.push_back(pathOf("报告.pdf"));
  click(reportButton());
  const QString html = QString::fromUtf8(contentOf("报告.html"));
  EXPECT_TRUE(html.contains("<html lang=\"zh\">"));
  EXPECT_TRUE(html.contains("模式1"));
  EXPECT_EQ(overlay().toast()->text(), "报告已保存：报告.pdf");
}

TEST_F(ReportButtonTest, AFolderThatCannotBeWrittenGetsANotice) {
  chooser.answers.push_back(pathOf("missing/golf.pdf"));
  click(reportButton());
  EXPECT_EQ(overlay().toast()->text(), "Report not saved");
  // The save must fail rather than create the missing folder on its own.
  EXPECT_FALSE(QFile::exists(pathOf("missing")));
}

}  // namespace
}  // namespace orlivo::testkit
