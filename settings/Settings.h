#pragma once

#include "platform/TransferLimits.h"

#include <QString>

namespace klb {

// The station's settings as typed values, grouped by concern. Every field is declared once in
// the key table (SettingsTable.cpp) with its section, key, default and the moment it is saved;
// the defaults below are the same ones, so a Settings{} is what a fresh program folder loads.

// Printers and output (print tab).
struct PrinterSettings {
    QString thermal;                  // PrtZebra: thermal printer name, or the save-to-PDF entry
    QString laser;                    // PrtLaser
    int thermalOrientation = 0;       // OrientacaoZebra: 0 "Retrato", 1 "Paisagem"
    bool thermalDirect = false;       // ImpZebra: print without a preview
    bool laserDirect = false;         // ImpLaser
    bool paginate = true;             // chkPaginar: cut big jobs into batches
    int batchSize = 200;              // spnQtde: records per batch
    bool openPdf = true;              // OpenPDF: open a PDF file once it is written
    QString pdfFolder;                // CaminhoPDF
    bool askBeforeReprinting = false; // chkImpressoAntes: warn before printing a file again
    QString lastFileFingerprint;      // ShaArq: MD5 of the last data file printed
};

// What the labels and forms show (print tab).
struct LabelOptions {
    bool printDate = false;                   // ImprimeData
    bool printWeight = false;                 // ImprimePeso
    bool newModel = true;                     // NovosModelos (receiver + neighbour delivery)
    bool newModel2 = false;                   // NovosModelos2 (receiver or neighbour delivery)
    bool indicia = true;                      // Chancela: letters with postage indicia
    bool declarationBesideLabel = false;      // chkDecContInt4Folha
    bool danfeWithoutItems = false;           // chkNaoItensDanfe
    bool printPostingCompany = false;         // chkImprimirPostadora
    bool omitMayBeOpened = false;             // chkNaoImprimirPodeAbrir
    bool numberRecords = false;               // chkNumerarImpressao
    bool invoiceBarcodeOnDeclaration = false; // chkCodBarDecCont
};

// The search page and its credentials tab.
struct SearchSettings {
    int searchField = 0;            // CampoBusca: index into searchFieldNames()
    int printType = 0;              // TipoAR: index into the queue's print types
    bool autoPrint = false;         // ImprimeTres: print the queue every autoPrintCount records
    int autoPrintCount = 3;         // QtdImpressao
    bool searchMarketplace = false; // chkProcurarMarketplace
    QString user;                   // Usuario
    QString password;               // Senha, sealed in the file
    bool releaseAfterPrint = false; // LiberaAposImpressao
    bool createPostingAfterPrint = false; // CriarPostagemAposImpressao
};

// The automatic search tab.
struct AutomaticSearchSettings {
    QString user;                   // Usuario
    QString password;               // Senha, sealed in the file
    int minutes = 30;               // TempoBusca (10 to 60)
    int printType = 0;              // TipoImpressao
    int order = 0;                  // OrdemImpressao
    bool confirmBeforePrint = true; // ConfirmaImp
    bool active = false;            // AtivaImpressao
    QString activationDate;         // DataDaAtivacao, "YYYYMMDD", written only
};

// Printing every data file of a watched folder.
struct FolderPrintingSettings {
    bool on = false; // chkImpDirPer
    QString folder;  // txtImpDirPer
};

// The automatic update check.
struct UpdateSettings {
    bool noAutomaticUpdates = false; // chkNaoVerificarAtualizacoes
    QString lastCheck;               // DtaUltAtu, "DD/MM/YYYY"
};

// Page margins of one printer kind (sections MargemZebra, MargemLaser); read only.
struct MarginSettings {
    bool active = false; // ativo
    int top = 0;         // superior
    int bottom = 0;      // inferior
    int left = 0;        // esquerda
    int right = 0;       // direita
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
    QString authenticationText = QStringLiteral("SirkKlb@2026");
};

// Caps of the station's transfers, per kind of answer (section Rede); read only, edited by hand.
// Sizes in KiB, times in seconds for the whole request; a value below 1 keeps the default. The
// defaults are those of TransferLimits.
struct TransferCapSettings {
    int loginAnswerKiB = int(transfer_limits::loginAnswer.maxBodyBytes / transfer_limits::KiB);
    int loginAnswerSeconds = transfer_limits::loginAnswer.totalTimeoutMs / transfer_limits::seconds;
    int updatePageKiB = int(transfer_limits::updatePage.maxBodyBytes / transfer_limits::KiB);
    int updatePageSeconds = transfer_limits::updatePage.totalTimeoutMs / transfer_limits::seconds;
    int dataFileKiB = int(transfer_limits::dataFile.maxBodyBytes / transfer_limits::KiB);
    int dataFileSeconds = transfer_limits::dataFile.totalTimeoutMs / transfer_limits::seconds;
    int pdfKiB = int(transfer_limits::pdf.maxBodyBytes / transfer_limits::KiB);
    int pdfSeconds = transfer_limits::pdf.totalTimeoutMs / transfer_limits::seconds;
    int pictureKiB = int(transfer_limits::picture.maxBodyBytes / transfer_limits::KiB);
    int pictureSeconds = transfer_limits::picture.totalTimeoutMs / transfer_limits::seconds;
    int templateKiB = int(transfer_limits::templateFile.maxBodyBytes / transfer_limits::KiB);
    int templateSeconds = transfer_limits::templateFile.totalTimeoutMs / transfer_limits::seconds;
};

// The partly used label sheet in the laser tray (print tab, spnEtiquetaInicial). Not in the key
// table, so never saved: it holds for the clerk's next job and goes back to 1 once a job has
// printed, because nobody knows which sheet is in the tray after that.
struct LabelSheetChoice {
    int startCell = 1; // first free cell of the first sheet, counted from 1
};

struct Settings {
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
