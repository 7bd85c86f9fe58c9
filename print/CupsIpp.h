#pragma once

// What the station's two conversations with the spooler share: the queue's state
// (CupsPrinterState.cpp) and the jobs (SpoolerJobs.cpp). Only where CUPS is built in.
#ifdef KLB_HAVE_CUPS

#include <QByteArray>

#include <cups/cups.h>

#include <memory>

namespace klb {

struct IppDeleter {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
// An IPP message, freed with it.
using IppMessage = std::unique_ptr<ipp_t, IppDeleter>;

// The spooler's own address of a local queue.
inline QByteArray localPrinterUri(const QByteArray& name) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", name.constData());
    return uri;
}

} // namespace klb

#endif
