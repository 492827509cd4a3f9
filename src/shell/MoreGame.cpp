/*
 * Forwards to the current root, or does nothing without one.
 */
#include "src/shell/MoreGame.h"

#include "src/shell/main.h"

void MoreGame::more(std::string_view) {
    if (main::instanse) main::instanse->btnLinkHandler();
}
