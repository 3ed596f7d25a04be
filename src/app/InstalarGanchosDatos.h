#pragma once

// Connects the data layer to the user: its messages go to the program's message window and its
// lock-conflict question to a Yes/No/Cancel box titled "Sucesos".
void InstalarGanchosDatos();
