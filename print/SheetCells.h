#pragma once

namespace klb {

class ReportTemplate;
struct Settings;

// Label sheets: the 4-up and 6-up templates of every family (labels, registered letters,
// addressing, neighbour delivery, Lumo, DANFE, labels with their content declarations), named
// "...4Folha", "...4xFolha", "...6Folha" or "...6xFolha". A clerk may start a job on any free
// cell of a partly used sheet. Every other template (thermal labels, AR forms, A4 declarations)
// starts on its first cell.

// Records one sheet holds when the template is a label sheet, else 0: the columns times the rows
// of its page, or times the rows that fit its page when the template leaves them open. A sheet
// of labels beside their content declarations holds two.
int sheetCells(const ReportTemplate& reportTemplate);

// The engine's first cell (from 0) for a job's report: the clerk's start cell (from 1) when the
// template is a label sheet that has that cell, else 0.
int firstCellFor(const ReportTemplate& reportTemplate, int startCell);

// The cells of the label sheet the print type of cmbAR prints on with these settings, read from
// its template in relatorios; 0 when the type prints no label sheet, or its template is missing
// or unreadable.
int sheetCellsForPrintType(int printTypeIndex, const Settings& settings);

} // namespace klb
