#pragma once

#include <QString>

#include <vector>

// Native place, birth date, age and sex from a resident identity-card number.
//
// Results: 0 analysed; 1 fifteen characters, not all digits; 2 eighteen
// characters, the first seventeen not all digits; -1 neither length; 3 the
// region table could not be loaded. The outputs are written as far as they
// were derived; callers act on them only for result 0. Province, city and
// county are written only when their code is in the table.
int AnalyzeIdNumber(const QString &number, QString &province, QString &city, QString &county,
                    QString &birthDate, QString &age, QString &sex);

// What is wrong with a number the analysis accepts: its birth digits name no
// day of the calendar, or a day after today, or (18 characters) its last
// character is not the check character of the first seventeen. "" when
// nothing is. Nothing may be derived from such a number: its birth date,
// sex and region may all belong to somebody else.
QString IdNumberFault(const QString &number);

// What an editor fills in from a number it takes: native place (province,
// city and county joined by ","), birth date and sex. `result` is the
// analysis's; `fault` is set (and nothing else) when the number is one the
// analysis accepts but IdNumberFault finds wrong.
struct IdNumberFields
{
    int result = 0;
    QString fault;
    QString nativePlace;
    QString birthDate;
    QString sex;
};
IdNumberFields DeriveFromIdNumber(const QString &number);
// Follows the fault in the editors' warning: the number is kept as typed.
inline const QString kIdNumberKept = QStringLiteral("，号码照录，籍贯、生日和性别没有据此填写！");

// The region-code table file, a GBK text of "name code" lines, looked for in
// the current folder under any case of its name.
inline constexpr char16_t kRegionCodeFile[] = u"SfzCode.dll";

// One table of region codes of one length, searched by halving as the file
// gives its codes in ascending order.
class RegionTable
{
public:
    explicit RegionTable(int capacity)
        : m_capacity(capacity)
    {
    }

    bool append(const QString &code, const QString &name);
    // The name of the code, or a null text when it is not found.
    QString find(const QString &code) const;
    int count() const { return int(m_entries.size()); }
    void clear() { m_entries.clear(); }

private:
    struct Entry
    {
        QString code;
        QString name;
    };
    int m_capacity;
    std::vector<Entry> m_entries;
};

// The three tables the analysis reads, loaded once from the file.
class RegionCodes
{
public:
    RegionTable provinces{50};
    RegionTable cities{400};
    RegionTable counties{3500};

    // Reads the table file of the folder, after emptying all three tables.
    // False when the file is missing or a table overflows (the entries read
    // before stay).
    bool load(const QString &folder);
    bool loaded() const { return provinces.count() > 0; }
    void clear();

    // The file in the folder whatever the case of its name ("" when none).
    static QString locate(const QString &folder);
};

// The program's tables and the folder they are read from (the current folder
// until a caller sets another; setting one forgets the tables).
RegionCodes &ProgramRegionCodes();
void SetRegionCodeFolder(const QString &folder);
QString RegionCodeFolder();
