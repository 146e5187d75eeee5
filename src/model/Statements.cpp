/*
 * Renders statements as text: a plain statement as empty text, an expression as its own text, and
 * conditionals as keyword lines whose branches are rendered recursively.
 */
#include "Statements.h"

QString Statement::ToString() const {
    return {};
}

StatementPtr MakePlainStatement() {
    return std::make_shared<const Statement>();
}

QString Expression::ToString() const {
    return Text;
}

QString IfConditional::ToString() const {
    return QStringLiteral("\n IF ") + Condition.Text + QStringLiteral("\n\t THEN ") +
           Then->ToString() + QStringLiteral("\n\t ELSE ") + Else->ToString();
}

QString SwitchConditional::ToString() const {
    QString text = QStringLiteral("\n SWITCH ") + Selector.Text;
    for (const CasePtr& entry : Cases) {
        text += QStringLiteral("\n\t CASE ") + entry->Value + QStringLiteral(" : ") +
                entry->Statement->ToString();
    }
    return text + QStringLiteral("\n\t DEFAULT: ") + DefaultCase->ToString();
}

// The pointer refers into the object `statement` owns, so it stays valid only while that object
// lives.
const Expression* AsExpression(const StatementPtr& statement) {
    return dynamic_cast<const Expression*>(statement.get());
}
