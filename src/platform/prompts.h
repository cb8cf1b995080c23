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

// Every message box goes through here, so tests can script the operator's answers.
class Prompts {
public:
    virtual ~Prompts() = default;
    virtual Answer ask(const Message& message) = 0;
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
    std::deque<Answer> answers;
    std::vector<Message> asked;
};

} // namespace corvalen::platform
