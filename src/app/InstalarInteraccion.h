#pragma once

// Installs the real user-interaction service, with frmMsgbox as the program's message window.
void InstalarInteraccion();
