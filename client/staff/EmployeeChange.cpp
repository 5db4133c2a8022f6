#include "EmployeeChange.h"

#include "RecordFields.h"
#include "StaffData.h"

#include <ShellEnv.h>

#include <ClientTagText.h>
#include <Prompt.h>
#include <RecordEdit.h>
#include <ReplyKind.h>
#include <FileTransfer.h>
#include <ServApiCommands.h>

#include <QFile>

namespace {

const QString kDue = QStringLiteral("应收保证金");
const QString kReceived = QStringLiteral("已收保证金");
const QString kBalance = QStringLiteral("应收保证金余额");

void Warn(const QString &text, QWidget *parent)
{
    Prompt::show(text, QStringLiteral("错误提示"), Prompt::Ok, Prompt::Warning, parent);
}

} // namespace

RecordCalls RecordCalls::server()
{
    return {[](const QString &f, const QString &i, const QString &n) { return ApiReadRecord(f, i, n); },
            [](const QString &f, const QString &i, const QString &n, const QString &t) {
                return ApiModifyRecord(f, i, n, t);
            },
            [](const QString &f, const QString &i, const QString &n) { return ApiDeleteRecord(f, i, n); }};
}

bool WithOneRetry(const std::function<bool()> &attempt)
{
    return attempt() || attempt();
}

QString DeriveAtSave(const QString &merged, const QString &baseline, const QString &edited, QString *problem)
{
    bool touched = false;
    for (const QString &f : {kDue, kReceived, kBalance})
        touched = touched || TopLevelField(baseline, f) != TopLevelField(edited, f);
    const QString dueText = TopLevelField(merged, kDue);
    const QString receivedText = TopLevelField(merged, kReceived);
    // A record that keeps only its balance (the card's material totals) has
    // nothing to derive it from: the balance is then the editor's own value.
    if (!touched || (dueText.trimmed().isEmpty() && receivedText.trimmed().isEmpty()))
        return merged;
    const auto amount = [problem](const QString &field, const QString &text, qint64 &cents) {
        if (BookableAmount(text, cents))
            return true;
        if (problem)
            *problem = field + QStringLiteral("“") + text + QStringLiteral("”不是有效的金额，修改没有保存！");
        return false;
    };
    qint64 due = 0;
    qint64 received = 0;
    if (!amount(kDue, dueText, due) || !amount(kReceived, receivedText, received))
        return QString();
    const qint64 balance = due - received;
    if (balance > kMaxAmountCents || balance < -kMaxAmountCents) {
        if (problem)
            *problem = kBalance + QStringLiteral("超出可以保存的范围，修改没有保存！");
        return QString();
    }
    return SetTopLevelField(merged, kBalance, FormatCents(balance));
}

QString UploadEmployeePhoto(QString record, bool removeLocalCopy, const QString &storedPhoto, QWidget *parent)
{
    const QString local = ClientGetTagValue(record, QStringLiteral("照片"));
    if (local.isEmpty() || !QFile::exists(local))
        return record;
    const QString stored = EmployeePhotoName(ClientGetTagValue(record, QStringLiteral("姓名")),
                                             ClientGetTagValue(record, QStringLiteral("编号")), local);
    if (ApiUploadFile(local, ShellEnv::current().setting(QStringLiteral("YgZp")) + stored) != 0) {
        // The record names only a photo the server holds.
        Prompt::show(QStringLiteral("员工照片上传失败，照片没有保存！"), QStringLiteral("提示"), Prompt::Ok,
                     Prompt::Warning, parent);
        return ClientSetTagValue(record, QStringLiteral("照片"), storedPhoto);
    }
    record = ClientSetTagValue(record, QStringLiteral("照片"), stored);
    if (removeLocalCopy && local == stored)
        QFile::remove(local);
    return record;
}

ChangeOutcome ChangeEmployee(const EmployeeChange &change, QWidget *parent, const RecordCalls &calls)
{
    ChangeOutcome out;
    if (change.edited == change.baseline)
        return out;
    const QString &oldDept = change.oldDepartment;
    const QString &oldNum = change.oldNumber;

    // The edit goes onto the record as the server holds it now, so a deposit
    // posted or a material issued while the editor was open stays. A record
    // gone meanwhile is not brought back by an edit of it.
    QString now;
    WithOneRetry([&] {
        now = calls.read(DetailFile(), oldDept, oldNum);
        return !ReplyIsFailure(now);
    });
    if (ClassifyReply(now) != ReplyKind::Ok) {
        out.result = ChangeResult::ReadFailed;
        Warn(QStringLiteral("员工信息读取错误,修改没有保存!"), parent);
        return out;
    }
    QString R = ApplyRecordEdit(now, change.baseline, change.edited);
    // As the editors build it: an empty 工号 takes the 编号.
    if (ClientGetTagValue(R, QStringLiteral("工号")).isEmpty())
        R = ClientSetTagValue(R, QStringLiteral("工号"), ClientGetTagValue(R, QStringLiteral("编号")));
    QString problem;
    R = DeriveAtSave(R, change.baseline, change.edited, &problem);
    if (!problem.isEmpty()) {
        out.result = ChangeResult::NotWorkedOut;
        Warn(problem, parent);
        return out;
    }

    ShellEnv &env = ShellEnv::current();
    const QString newDept = ClientGetTagValue(R, QStringLiteral("所在部门"));
    const QString newNum = ClientGetTagValue(R, QStringLiteral("编号"));
    const bool numberChanged = newNum != oldNum;
    out.departmentChanged = !numberChanged && newDept != oldDept;
    const bool removeOldNumber =
        numberChanged
        && Prompt::show(QStringLiteral("这个员工编号已经改变，是否删除原有的员工信息:") + oldNum + u':' + oldDept,
                        QStringLiteral("请选择"), Prompt::Yes | Prompt::No, Prompt::Question, parent)
            == Prompt::Yes;
    R = UploadEmployeePhoto(R, true, ClientGetTagValue(now, QStringLiteral("照片")), parent);
    out.department = ClientGetTagValue(R, QStringLiteral("所在部门"));
    out.number = ClientGetTagValue(R, QStringLiteral("编号"));

    // The new records are written before the old ones are removed (under
    // the old number or in the old department), so a failed write never
    // leaves the employee in neither place.
    if (!WithOneRetry([&] { return calls.write(DetailFile(), out.department, out.number, R) == 0; })) {
        out.result = ChangeResult::DetailNotStored;
        Warn(QStringLiteral("员工详细信息保存失败，修改没有保存!"), parent);
        return out;
    }
    out.result = ChangeResult::Stored;
    out.record = R;
    env.DispMsg(QStringLiteral("员工详细信息已经更新!"), QStringLiteral("成功"));
    out.briefStored = WithOneRetry(
        [&] { return calls.write(BriefFile(), out.department, out.number, MakeEmployeeBrief(R)) == 0; });
    if (out.briefStored)
        env.DispMsg(QStringLiteral("员工简明信息已经更新!"), QStringLiteral("成功"));
    else
        Warn(QStringLiteral("员工简明信息保存失败!"), parent);
    out.oldNumberRemoved = removeOldNumber && DelYgxx(oldDept, oldNum);
    if (out.departmentChanged) {
        const auto removeOld = [&](const QString &file, const QString &done, const QString &failed) {
            if (WithOneRetry([&] { return calls.remove(file, oldDept, oldNum) == 0; }))
                env.DispMsg(done, QStringLiteral("提示"));
            else
                Prompt::show(failed, QStringLiteral("提示"), Prompt::Ok, Prompt::NoIcon, parent);
        };
        removeOld(BriefFile(), QStringLiteral("员工原有简明信息删除成功!"), QStringLiteral("员工原有简明信息无法删除!"));
        removeOld(DetailFile(), QStringLiteral("员工原有详细信息删除成功!"), QStringLiteral("员工原有详细信息无法删除!"));
    }
    // Once every write of the change is through: a move is one change, not a
    // new record and then a removal.
    if (out.briefStored || out.oldNumberRemoved || out.departmentChanged)
        TellEmployeesChanged();
    return out;
}
