// bossfall: the game and its scenario runner (see app/app_main.h).
#include "app/app_main.h"

int main(int argc, char** argv) {
    return app::RunBossfall(argc, argv);
}
