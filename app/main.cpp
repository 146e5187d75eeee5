#include "ui/TApplication.h"
#include "ui/TFormMain.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    TFormMain formMain;
    formMain.show();
    return application.exec();
}
