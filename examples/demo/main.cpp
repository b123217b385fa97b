#include <Nuvalet/NotificationPopup.h>
#include <QApplication>
#include <QLabel>
int main(int argc, char** argv){ QApplication app(argc, argv); auto* l = new QLabel(QStringLiteral("Hello")); l->setMinimumSize(350,150); Tarkel::Nuvalet::NotificationPopup p(l, true); p.SmoothShow(); return 0; }
