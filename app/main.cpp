#include "descriptions/DescriptionReader.h"
#include "logic/DeviceSession.h"
#include "ui/TApplication.h"
#include "ui/TFormMain.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    // The device being configured, and the base registers of the descriptions read at start-up,
    // for the whole run; the window goes first.
    DeviceSession session;
    const UseSession useSession(session);
    DescriptionReader reader;
    const UseDescriptionReader useReader(reader);
    TFormMain formMain;
    formMain.show();
    return application.exec();
}
