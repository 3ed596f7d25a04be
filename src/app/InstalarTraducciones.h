#pragma once

// Loads Qt's own Spanish texts (file dialogs, standard buttons, context menus). Without the
// translation files installed the program still runs, with those texts in English.
bool InstalarTraducciones();
