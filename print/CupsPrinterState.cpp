// The queue's state straight from the spooler, over IPP on libcups's default connection.
#include "print/PrinterState.h"

#ifdef KLB_HAVE_CUPS
#include "print/CupsIpp.h"

#include <cmath>
#endif

namespace klb {

#ifndef KLB_HAVE_CUPS

PrinterState readPrinterState(const QString&) {
    return {};
}

#else

namespace {

// What a failed request says of the spooler: an answer that the queue is unknown, no answer at
// all, or something else (refused, a fault of its own) that tells nothing of the queue.
PrinterState::Reach reachAfterFailure(ipp_status_t status) {
    switch (status) {
    case IPP_STATUS_ERROR_NOT_FOUND:
        return PrinterState::Reach::NoSuchQueue;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_INTERNAL:
        return PrinterState::Reach::SpoolerDown;
    default:
        return PrinterState::Reach::Unknown;
    }
}

// The address the spooler publishes for a destination that is not a plain local printer (a
// class, say); empty when it has none of that name.
QByteArray publishedUri(const QByteArray& name) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return {};
    const QByteArray uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
    cupsFreeDests(1, dest);
    return uri;
}

int dotsPerInch(ipp_attribute_t* attribute) {
    int vertical = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    const int horizontal = ippGetResolution(attribute, 0, &vertical, &units);
    return units == IPP_RES_PER_CM ? int(std::lround(horizontal * 2.54)) : horizontal;
}

void readAttributes(ipp_t* response, PrinterState& state) {
    for (ipp_attribute_t* attribute = ippFirstAttribute(response); attribute;
         attribute = ippNextAttribute(response)) {
        const char* nameOf = ippGetName(attribute);
        if (!nameOf || ippGetCount(attribute) < 1)
            continue;
        const QByteArray name(nameOf);
        if (name == "printer-state") {
            const int value = ippGetInteger(attribute, 0);
            state.queue = value == IPP_PSTATE_STOPPED      ? PrinterState::Queue::Stopped
                          : value == IPP_PSTATE_PROCESSING ? PrinterState::Queue::Processing
                                                           : PrinterState::Queue::Idle;
        } else if (name == "printer-is-accepting-jobs") {
            state.acceptingJobs = ippGetBoolean(attribute, 0);
        } else if (name == "printer-state-reasons") {
            for (int i = 0; i < ippGetCount(attribute); ++i)
                state.reasons.append(QString::fromUtf8(ippGetString(attribute, i, nullptr)));
        } else if (name == "printer-state-message") {
            state.message = QString::fromUtf8(ippGetString(attribute, 0, nullptr));
        } else if (name == "printer-resolution-default" &&
                   ippGetValueTag(attribute) == IPP_TAG_RESOLUTION) {
            state.resolution = dotsPerInch(attribute);
        } else if (name == "media-default") {
            state.media = QString::fromUtf8(ippGetString(attribute, 0, nullptr));
        }
    }
}

IppMessage askForAttributes(const QByteArray& uri) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    static const char* const wanted[] = {"printer-state",
                                         "printer-state-reasons",
                                         "printer-state-message",
                                         "printer-is-accepting-jobs",
                                         "printer-resolution-default",
                                         "media-default"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    // cupsDoRequest takes the request over, whatever the outcome.
    return IppMessage(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
}

ipp_status_t statusOf(const IppMessage& response) {
    return response ? ippGetStatusCode(response.get()) : cupsLastError();
}

} // namespace

PrinterState readPrinterState(const QString& queue) {
    PrinterState state;
    const QByteArray name = queue.toUtf8();
    if (name.isEmpty())
        return state;
    // The local printer's address first: only a direct request tells a spooler that is not
    // running from a queue it does not have.
    IppMessage response = askForAttributes(localPrinterUri(name));
    if (statusOf(response) == IPP_STATUS_ERROR_NOT_FOUND) {
        const QByteArray uri = publishedUri(name);
        if (uri.isEmpty()) {
            state.reach = PrinterState::Reach::NoSuchQueue;
            return state;
        }
        response = askForAttributes(uri);
    }
    if (const ipp_status_t status = statusOf(response); status > IPP_STATUS_OK_CONFLICTING) {
        state.reach = reachAfterFailure(status);
        return state;
    }
    state.reach = PrinterState::Reach::Known;
    readAttributes(response.get(), state);
    return state;
}

#endif

} // namespace klb
