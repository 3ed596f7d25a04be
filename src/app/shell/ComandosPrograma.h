#pragma once

// Fills the main window's command table: the commands the frame runs itself, and every form's
// command. Commands whose form does not exist yet tell the user so.
void RegistrarComandosPrograma();
