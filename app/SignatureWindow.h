#pragma once

class TFrmEnviarImagemAssinatura;

// The station's one signature window, created on first use: by the program body after the
// wait window, or by the menu item of the main window when the body has not made it (tests).
TFrmEnviarImagemAssinatura& frmEnviarImagemAssinatura();
// Destroys it; the program body calls this before the application object goes away.
void destroyFrmEnviarImagemAssinatura();
