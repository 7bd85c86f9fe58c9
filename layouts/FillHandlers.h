#pragma once

#include "layouts/FillContext.h"

#include "report/Report.h"

#include <QString>
#include <QStringList>

namespace klb {

class ReportObject;

// The fill handlers of the template families. Each has the engine's callback form plus the
// context it reads; an object no rule names is left as the template made it.
void ZebraEnterRect(const FillContext& context, QStringList& lines, ReportObject& object);
void ECT4FolhaEnterRect(const FillContext& context, QStringList& lines, ReportObject& object);
void LumoEnterRect(const FillContext& context, QStringList& lines, ReportObject& object);
void AREnterRect(const FillContext& context, QStringList& lines, ReportObject& object);
void ARDataMatrixEnterRect(const FillContext& context, QStringList& lines, ReportObject& object);
// Its own rules, then ECT4FolhaEnterRect on the same object, so the integrated declarations get
// the label rules as well.
void DiscConteudoEnterRect(const FillContext& context, QStringList& lines, ReportObject& object);

using FillFunction = void (*)(const FillContext&, QStringList&, ReportObject&);

// Which handler serves which report component: Zebra and ECT6Folha the Zebra handler, ZebraLogo
// and ECT4Folha the four-per-sheet one, the three Lumo components the Lumo one, AR, ARDataMatrix
// and DiscConteudo their own. nullptr for the components without a handler (ARIntegrado,
// ARCompacto, the digital AR components ...).
FillFunction fillFunctionFor(const QString& componentName);

// The same, bound to a context, ready for Report::setFillHandler; every component gets one, since
// after its own handler (if any) the CEP bar code (BarDest) is given the CEP's eight digits.
// The context's record set and options must outlive the report's use of it.
Report::FillHandler fillHandlerFor(const QString& componentName, const FillContext& context);

} // namespace klb
