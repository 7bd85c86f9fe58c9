#pragma once

#include <QString>

namespace klb {

// The station's settings as typed values, grouped by concern. Every field is declared once in
// the key table (SettingsTable.cpp) with its section, key, default and the moment it is saved.
// The groups start empty (false, 0, no text); a Settings{} takes every default from the table,
// so it is what a fresh program folder loads.

// Printers and output (print tab).
struct PrinterSettings {
    QString thermal;             // PrtZebra: thermal printer name, or the save-to-PDF entry
    QString laser;               // PrtLaser
    int thermalOrientation{};    // OrientacaoZebra: 0 "Retrato", 1 "Paisagem"
    bool thermalDirect{};        // ImpZebra: print without a preview
    bool laserDirect{};          // ImpLaser
    bool paginate{};             // chkPaginar: cut big jobs into batches
    int batchSize{};             // spnQtde: records per batch
    bool openPdf{};              // OpenPDF: open a PDF file once it is written
    QString pdfFolder;           // CaminhoPDF
    bool askBeforeReprinting{};  // chkImpressoAntes: warn before printing a file again
    QString lastFileFingerprint; // ShaArq: MD5 of the last data file printed
};

// What the labels and forms show (print tab).
struct LabelOptions {
    bool printDate{};                   // ImprimeData
    bool printWeight{};                 // ImprimePeso
    bool newModel{};                    // NovosModelos (receiver + neighbour delivery)
    bool newModel2{};                   // NovosModelos2 (receiver or neighbour delivery)
    bool indicia{};                     // Chancela: letters with postage indicia
    bool declarationBesideLabel{};      // chkDecContInt4Folha
    bool danfeWithoutItems{};           // chkNaoItensDanfe
    bool printPostingCompany{};         // chkImprimirPostadora
    bool omitMayBeOpened{};             // chkNaoImprimirPodeAbrir
    bool numberRecords{};               // chkNumerarImpressao
    bool invoiceBarcodeOnDeclaration{}; // chkCodBarDecCont
};

// The search page and its credentials tab.
struct SearchSettings {
    int searchField{};              // CampoBusca: index into searchFieldNames()
    int printType{};                // TipoAR: index into the queue's print types
    bool autoPrint{};               // ImprimeTres: print the queue every autoPrintCount records
    int autoPrintCount{};           // QtdImpressao
    bool searchMarketplace{};       // chkProcurarMarketplace
    QString user;                   // Usuario
    QString password;               // Senha, sealed in the file
    bool releaseAfterPrint{};       // LiberaAposImpressao
    bool createPostingAfterPrint{}; // CriarPostagemAposImpressao
};

// The automatic search tab.
struct AutomaticSearchSettings {
    QString user;              // Usuario
    QString password;          // Senha, sealed in the file
    int minutes{};             // TempoBusca (10 to 60)
    int printType{};           // TipoImpressao
    int order{};               // OrdemImpressao
    bool confirmBeforePrint{}; // ConfirmaImp
    bool active{};             // AtivaImpressao
    QString activationDate;    // DataDaAtivacao, "YYYYMMDD", written only
};

// Printing every data file of a watched folder.
struct FolderPrintingSettings {
    bool on{};      // chkImpDirPer
    QString folder; // txtImpDirPer
};

// The automatic update check.
struct UpdateSettings {
    bool noAutomaticUpdates{}; // chkNaoVerificarAtualizacoes
    QString lastCheck;         // DtaUltAtu, "DD/MM/YYYY"
};

// Page margins of one printer kind (sections MargemZebra, MargemLaser); read only.
struct MarginSettings {
    bool active{}; // ativo
    int top{};     // superior
    int bottom{};  // inferior
    int left{};    // esquerda
    int right{};   // direita
};

// Overrides of the maker's addresses (section URLs); read only, blank means the built-in one.
struct AddressSettings {
    QString sirk;         // Sirk: base of the remote shipping system
    QString remoteLogin;  // LoginRemoto
    QString remoteSearch; // ImpressaoRemota
    QString update;       // Atualizacao
    QString downloads;    // Downloads
    QString chat;         // Chat
    QString site;         // Site
};

// Record authentication (section Seguranca); read only.
struct SecuritySettings {
    // ChaveArquivos: the maker's text, shared with every producer of data files.
    QString authenticationText;
};

// Caps of the station's transfers, per kind of answer (section Rede); read only, edited by hand.
// Sizes in KiB, times in seconds for the whole request; a value below 1 keeps the default. The
// table's defaults are those of TransferLimits.
struct TransferCapSettings {
    int loginAnswerKiB{};
    int loginAnswerSeconds{};
    int updatePageKiB{};
    int updatePageSeconds{};
    int dataFileKiB{};
    int dataFileSeconds{};
    int pdfKiB{};
    int pdfSeconds{};
    int pictureKiB{};
    int pictureSeconds{};
    int templateKiB{};
    int templateSeconds{};
};

// The partly used label sheet in the laser tray (print tab, spnEtiquetaInicial). Not in the key
// table, so never saved: it holds for the clerk's next job and goes back to 1 once a job has
// printed, because nobody knows which sheet is in the tray after that.
struct LabelSheetChoice {
    int startCell = 1; // first free cell of the first sheet, counted from 1
};

struct Settings {
    // Every setting at its default from the key table.
    Settings();

    PrinterSettings printers;
    LabelSheetChoice labelSheet;
    LabelOptions labels;
    SearchSettings search;
    AutomaticSearchSettings automatic;
    FolderPrintingSettings folderPrinting;
    UpdateSettings updates;
    MarginSettings thermalMargins;
    MarginSettings laserMargins;
    AddressSettings addresses;
    SecuritySettings security;
    TransferCapSettings transferCaps;
};

} // namespace klb

namespace klb {

// The entry of both printer lists that sends a job into a PDF file instead of a printer.
inline const QString SaveToPdfSelection = QStringLiteral("SALVAR EM ARQUIVO PDF");

} // namespace klb
