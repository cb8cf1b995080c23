#pragma once

#include <deque>
#include <QString>
#include <vector>

namespace corvalen::platform {

enum class Answer { Ok, Cancel, Yes, No };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Exclamation, Question, Critical };

struct Message {
    QString title;
    QString text;
    Buttons buttons = Buttons::Ok;
    Answer defaultAnswer = Answer::Ok; // the harmless answer, pre-selected
    Icon icon = Icon::None;
};

// A common file dialog: where it opens, the name it offers, which files it lists.
struct FileDialog {
    QString title;
    QString folder;   // the folder it opens in
    QString fileName; // the name offered (save dialogs); may be empty
    QString filter;   // e.g. "Text files (*.txt)"
};

// Every message box and common dialog goes through here, so tests can script the operator's
// answers.
class Prompts {
public:
    virtual ~Prompts() = default;
    virtual Answer ask(const Message& message) = 0;
    // The file chosen to save to (an existing one only after the operator agreed to replace it);
    // "" when the dialog was cancelled.
    virtual QString chooseSaveFile(const FileDialog& dialog) = 0;
    // The existing file chosen to open; "" when the dialog was cancelled.
    virtual QString chooseOpenFile(const FileDialog& dialog) = 0;
    // The existing folder chosen (the dialog opens in `dialog.folder`); "" when cancelled.
    virtual QString chooseFolder(const FileDialog& dialog) = 0;
};

// Answers from a script; with the script used up it takes the default answer. Keeps what it was asked.
class ScriptedPrompts final : public Prompts {
public:
    Answer ask(const Message& message) override {
        asked.push_back(message);
        if (answers.empty())
            return message.defaultAnswer;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    QString chooseSaveFile(const FileDialog& dialog) override { return nextFile(dialog); }
    QString chooseOpenFile(const FileDialog& dialog) override { return nextFile(dialog); }
    QString chooseFolder(const FileDialog& dialog) override { return nextFile(dialog); }

    std::deque<Answer> answers;
    std::vector<Message> asked;
    std::deque<QString> files; // the files chosen in the next dialogs; "" cancels one
    std::vector<FileDialog> fileDialogs;

private:
    QString nextFile(const FileDialog& dialog) {
        fileDialogs.push_back(dialog);
        if (files.empty())
            return {}; // with the script used up, a dialog is cancelled
        QString f = files.front();
        files.pop_front();
        return f;
    }
};

} // namespace corvalen::platform
