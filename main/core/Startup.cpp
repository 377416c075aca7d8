#include "main/core/Startup.h"

#include <QApplication>

namespace kb::Startup {

int run(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return 0;
}

}  // namespace kb::Startup
