#pragma once

namespace klb {

class SdfDataSet;

// Hands the record set to the reports (frDBDataSet1). By default a report runs over all
// records from the first; with a batch range it runs from the record that is current when the
// run starts over at most N records, and afterwards that record is current again, so the
// caller steps the record set forward by hand to reach the next batch.
class ReportDataSource {
public:
    explicit ReportDataSource(SdfDataSet* dataSet = nullptr) : dataSet_(dataSet) {}

    void setDataSet(SdfDataSet* dataSet) { dataSet_ = dataSet; }
    SdfDataSet* dataSet() const { return dataSet_; }

    // Batch range: from the current record, `count` records.
    void setBatchRange(int count);
    // Back to all records from the first.
    void setAllRecords();
    bool isBatch() const { return batchCount_ >= 0; }
    int batchCount() const { return batchCount_; }

    // Used by the engine while preparing.
    void beginRun();
    // After beginRun: how many records the run goes through.
    int runLength() const;
    bool atEnd() const;
    void nextRecord();
    void endRun();

private:
    SdfDataSet* dataSet_ = nullptr;
    int batchCount_ = -1;
    int runStart_ = 0;
    int runDone_ = 0;
};

} // namespace klb
