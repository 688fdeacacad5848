/*
 * Lets the user edit a row set's postfix tick definition, re-prompting after each text that fails
 * to parse, and returns the accepted text or an empty string.
 */
#include "app/Lumivane.h"

#include "core/AnimatedModel.h"
#include "core/PostfixTickDefinition.h"
#include "core/Prompts.h"

QString Lumivane::editTickDefinition(AnimatedModel* model)
{
    if (!model)
        return QString();
    return editTickDefinition(static_cast<AnimatedRowSet&>(*model));
}

QString Lumivane::editTickDefinition(AnimatedRowSet& rows)
{
    for (;;) {
        const QString current = rows.tickDefinition();
        bool ok = false;
        const QString text = Prompts::instance().text(this, "Edit Postfix Tick Definition",
            "Tick Definition", QLineEdit::Normal, current, &ok);
        // Cancel, an empty entry or unchanged text ends the loop without touching the row set.
        if (!ok || text.isEmpty() || text == current)
            return QString();
        QList<TickToken> tokens;
        if (PostfixTickDefinition::parse(text, tokens)) {
            rows.setTickDefinition(text);
            return text;
        }
        // The prompt then reopens showing the row set's old definition, not the rejected text.
        Prompts::instance().choice(QMessageBox::Warning, this, text, "Invalid Syntax", { "OK" });
    }
}
