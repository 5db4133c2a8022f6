#include "AnalysisPIN.h"

#include "Clock.h"
#include "CommonSub.h"
#include "GbkCodec.h"
#include "Numbers.h"
#include "Prompt.h"

#include <QDir>
#include <QFile>

namespace {

QString g_folder; // empty: the current folder

bool allDigits(QStringView text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The value of a digit text as a whole number (0 when empty).
qint64 digitsValue(QStringView digits)
{
    return digits.isEmpty() ? 0 : digits.toLongLong();
}

} // namespace

bool RegionTable::append(const QString &code, const QString &name)
{
    if (count() >= m_capacity)
        return false;
    m_entries.push_back({code, name});
    return true;
}

QString RegionTable::find(const QString &key) const
{
    const int n = count();
    if (n == 0)
        return QString();
    int low = 1;
    int high = n;
    while (high - low > 1) {
        const int middle = int(RoundHalfEven((low + high) / 2.0));
        if (m_entries[size_t(middle - 1)].code > key)
            high = middle;
        else
            low = middle;
    }
    if (m_entries[size_t(low - 1)].code == key)
        return m_entries[size_t(low - 1)].name;
    if (m_entries[size_t(high - 1)].code == key)
        return m_entries[size_t(high - 1)].name;
    return QString();
}

void RegionCodes::clear()
{
    provinces.clear();
    cities.clear();
    counties.clear();
}

QString RegionCodes::locate(const QString &folder)
{
    const QDir dir(folder.isEmpty() ? QDir::currentPath() : folder);
    const QString exact = dir.filePath(QString::fromUtf16(kRegionCodeFile));
    if (QFile::exists(exact))
        return exact;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names)
        if (name.compare(QString::fromUtf16(kRegionCodeFile), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return QString();
}

bool RegionCodes::load(const QString &folder)
{
    // A reload starts from nothing, or a file without provinces would add its
    // cities and counties again at every call.
    clear();
    const QString path = locate(folder);
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = GbkCodec::decode(file.readAll());
    for (QStringView raw : QStringView(text).split(u'\n')) {
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        const QString line = TrimText(raw.toString());
        const qsizetype blank = line.indexOf(u' ');
        if (line.isEmpty() || blank < 0)
            continue;
        QString name = TrimText(line.left(blank));
        name.remove(QChar(0x3000));
        const QString code = TrimText(line.mid(blank + 1));
        if (name.size() < 2 || code.size() < 2)
            continue;
        RegionTable *table = code.size() == 2 ? &provinces
                           : code.size() == 4 ? &cities
                           : code.size() == 6 ? &counties
                                              : nullptr;
        if (table && !table->append(code, name))
            return false;
    }
    return true;
}

RegionCodes &ProgramRegionCodes()
{
    static RegionCodes codes;
    return codes;
}

void SetRegionCodeFolder(const QString &folder)
{
    g_folder = folder;
    ProgramRegionCodes().clear();
}

QString RegionCodeFolder()
{
    return g_folder.isEmpty() ? QDir::currentPath() : g_folder;
}

int AnalyzeIdNumber(const QString &number, QString &province, QString &city, QString &county,
                    QString &birthDate, QString &age, QString &sex)
{
    RegionCodes &codes = ProgramRegionCodes();
    if (!codes.loaded()) {
        if (RegionCodes::locate(g_folder).isEmpty())
            Prompt::show(QStringLiteral("请将SFZCODE.DLL复制到当前目录下"), QStringLiteral("错误"), Prompt::Ok);
        if (!codes.load(g_folder))
            return 3;
    }

    int result = 0;
    QString region;
    QString birth;
    QString sexDigit;
    if (number.size() == 15) {
        if (allDigits(number)) {
            region = number.left(6);
            birth = QStringLiteral("19") + number.mid(6, 6);
            sexDigit = number.mid(14, 1);
        } else {
            result = 1;
        }
    } else if (number.size() == 18) {
        // The check character is not examined: an "X" there is as good as a digit.
        if (allDigits(QStringView(number).left(17))) {
            region = number.left(6);
            birth = number.mid(6, 8);
            sexDigit = number.mid(16, 1);
        } else {
            result = 2;
        }
    } else {
        result = -1;
    }

    sex = digitsValue(sexDigit) % 2 == 1 ? QStringLiteral("男") : QStringLiteral("女");
    const QDate today = Clock::today();
    const qint64 todayValue = qint64(today.year()) * 10000 + today.month() * 100 + today.day();
    const qint64 difference = todayValue - digitsValue(birth);
    // The completed years are the difference of yyyyMMdd numbers without its
    // last four digits; a birth date after today counts as 0.
    age = QString::number(difference > 0 ? difference / 10000 : 0);
    birthDate = birth.left(4) + u'-' + birth.mid(4, 2) + u'-' + birth.mid(6, 2);

    const QString p = codes.provinces.find(region.left(2));
    if (!p.isNull())
        province = p;
    const QString c = codes.cities.find(region.left(4));
    if (!c.isNull())
        city = c;
    const QString k = codes.counties.find(region);
    if (!k.isNull())
        county = k;
    return result;
}

QString IdNumberFault(const QString &number)
{
    QString digits;
    if (number.size() == 15 && allDigits(number))
        digits = QStringLiteral("19") + number.mid(6, 6);
    else if (number.size() == 18 && allDigits(QStringView(number).left(17)))
        digits = number.mid(6, 8);
    else
        return QString();
    const QDate birth = QDate::fromString(digits, QStringLiteral("yyyyMMdd"));
    if (!birth.isValid() || birth > Clock::today())
        return QStringLiteral("身份证号码中的出生日期不存在");
    if (number.size() == 18) {
        // ISO 7064 MOD 11-2, as the numbers are issued.
        static constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
        int sum = 0;
        for (int i = 0; i < 17; ++i)
            sum += number.at(i).digitValue() * kWeights[i];
        const QChar check = QStringLiteral("10X98765432").at(sum % 11);
        if (number.at(17).toUpper() != check)
            return QStringLiteral("身份证号码的校验位不符");
    }
    return QString();
}

IdNumberFields DeriveFromIdNumber(const QString &number)
{
    IdNumberFields fields;
    QString province, city, county, birth, age, sex;
    fields.result = AnalyzeIdNumber(number, province, city, county, birth, age, sex);
    if (fields.result != 0)
        return fields;
    fields.fault = IdNumberFault(number);
    if (!fields.fault.isEmpty())
        return fields;
    fields.nativePlace = province + u',' + city + u',' + county;
    fields.birthDate = birth;
    fields.sex = sex;
    return fields;
}
