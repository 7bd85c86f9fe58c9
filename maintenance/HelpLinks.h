#pragma once

#include <QString>

namespace klb::help {

// The maker's pages the help menu and the about box open with the system's default browser or
// viewer; the station itself downloads nothing here.
QString manualAddress();   // site + "/ajuda/klbpdf/ManualKLB.pdf"
QString helpPageAddress(); // site + "/ajuda/klb"
QString contactAddress();  // site + "/#contact"
// chat + "/Chat/abreChat.html?SCRIPT_ID=Mg==&Reload=true&dadosAuxiliares=[" +
// Base64("nome=&email=&NomeAgencia=") + "]"
QString chatAddress();

void openManual();   // "&Ajuda" (F1)
void openHelpPage(); // about box "Ajuda"
void openContact();  // about box description text
void openChat();     // "Chat On Line"

} // namespace klb::help
