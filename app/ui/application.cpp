#include "app/ui/application.h"

#include <QApplication>
#include <QWidget>

#include "app/platform/app_context.h"

namespace orlivo {

int runApplication(int& argc, char** argv, const std::vector<std::string>& /*arguments*/) {
  QApplication qtApp(argc, argv);
  AppContext context;
  QWidget window;
  window.setWindowTitle("Orlivo");
  window.resize(1280, 600);
  window.show();
  return qtApp.exec();
}

}  // namespace orlivo
