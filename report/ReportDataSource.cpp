/*
 * Tracks one report run over the record set: beginRun fixes the start record and resets the
 * counter, atEnd and nextRecord step through it, and endRun puts a batch run back on its start
 * record.
 */
#include "report/ReportDataSource.h"

#include "report/SdfDataSet.h"

namespace klb {

void ReportDataSource::setBatchRange(int count) {
    // A negative count becomes 0, so a zero batch ends at once: isBatch holds for 0 and atEnd sees
    // runDone_ >= 0.
    batchCount_ = qMax(0, count);
}

void ReportDataSource::setAllRecords() {
    batchCount_ = -1;
}

void ReportDataSource::beginRun() {
    runDone_ = 0;
    if (!dataSet_)
        return;
    if (!isBatch())
        dataSet_->first();
    runStart_ = dataSet_->recNo();
}

int ReportDataSource::runLength() const {
    if (!dataSet_)
        return 0;
    const int remaining = qMax(0, dataSet_->recordCount() - runStart_);
    return isBatch() ? qMin(batchCount_, remaining) : remaining;
}

bool ReportDataSource::atEnd() const {
    if (!dataSet_ || dataSet_->eof())
        return true;
    return isBatch() && runDone_ >= batchCount_;
}

void ReportDataSource::nextRecord() {
    if (!dataSet_)
        return;
    dataSet_->next();
    ++runDone_;
}

void ReportDataSource::endRun() {
    // The batch routines step forward from the batch's first record themselves.
    if (dataSet_ && isBatch())
        dataSet_->moveTo(runStart_);
}

} // namespace klb
