// The editor's questions as the tests see them: each one asked is recorded
// by its code (the numbers the editor's questions are known by) and the text
// it carries, and answered from a script.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_query.h"

namespace vx {

enum EditorQueryCode : uint16_t {
    edOutOfMemory = 0,  // also a file too large to open (its name recorded)
    edReadError = 1,
    edWriteError = 2,
    edCreateError = 3,
    edSaveModify = 4,
    edSaveUntitled = 5,
    edSaveAs = 6,
    edFind = 7,
    edSearchFailed = 8,
    edReplace = 9,
    edReplacePrompt = 10,
    edReadOnlyLacking = 11,
    edNotRegularFile = 12,
    edConfirmOverwrite = 13,
    edSaveReadOnly = 14,
    edChangedOnDisk = 15,
    edPasteLacking = 20,
};

namespace testing {

struct RecordedQuery {
    uint16_t code;
    std::string text;  // the file name, searched text, reason or detail, when there is one
};

class RecordingEditorQueries final : public EditorQueries {
  public:
    std::vector<RecordedQuery> queries;
    // Answers in order, cmCancel once they run out; `answerFor`, when set,
    // answers instead. Find and replace are answered cmOK with the records.
    std::deque<uint16_t> answers;
    std::function<uint16_t(uint16_t code)> answerFor;
    FindRecord findRecord;
    ReplaceRecord replaceRecord;
    // What Save as writes back as the name, when set.
    std::optional<std::string> saveAsName;

    void ReportOutOfMemory() override { Record(edOutOfMemory, {}); }
    void ReportTooLarge(const LoadNotice& file) override { Record(edOutOfMemory, file.fileName); }
    void ReportReadError(const std::string& name) override { Record(edReadError, name); }
    void ReportSaveFailed(const SaveNotice& notice, bool creating) override {
        Record(creating ? edCreateError : edWriteError,
               notice.reason + (notice.oldTextCopy.empty() ? "" : " | " + notice.oldTextCopy));
    }
    uint16_t AskSaveModified(const std::string& name) override {
        return Record(edSaveModify, name);
    }
    uint16_t AskSaveUntitled() override { return Record(edSaveUntitled, {}); }
    uint16_t AskSaveAs(std::string& name) override {
        const uint16_t answer = Record(edSaveAs, name);
        if (saveAsName) name = *saveAsName;
        return answer;
    }
    uint16_t AskReplaceExisting(const std::string& name) override {
        return Record(edConfirmOverwrite, name);
    }
    uint16_t AskOverwriteChanged(const std::string& name) override {
        return Record(edChangedOnDisk, name);
    }
    uint16_t AskFind(FindRecord& record) override {
        Record(edFind, {});
        record = findRecord;
        return cmOK;
    }
    uint16_t AskReplace(ReplaceRecord& record) override {
        Record(edReplace, {});
        record = replaceRecord;
        return cmOK;
    }
    void ReportSearchFailed(const std::string& searched) override {
        Record(edSearchFailed, searched);
    }
    uint16_t AskReplaceHere(Point) override { return Record(edReplacePrompt, {}); }
    void ReportReadOnlyLacking(const LoadNotice& notice) override {
        Record(edReadOnlyLacking, notice.detail);
    }
    void ReportNotRegularFile(const LoadNotice& notice) override {
        Record(edNotRegularFile, notice.detail);
    }
    void ReportSaveReadOnly(const LoadNotice&) override { Record(edSaveReadOnly, {}); }
    void ReportPasteLacking(const std::string& names) override { Record(edPasteLacking, names); }

  private:
    uint16_t Record(uint16_t code, std::string text) {
        queries.push_back({code, std::move(text)});
        if (code == edFind || code == edReplace) return cmOK;
        if (answerFor) return answerFor(code);
        if (answers.empty()) return cmCancel;
        const uint16_t answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace testing
}  // namespace vx
