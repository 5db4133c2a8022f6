#!/usr/bin/env bash
# Prepares a demo working folder: usage demo-prepare.sh <folder> [port].
# <folder>/server holds the server's configuration and operator file,
# <folder>/client the client's configuration pointed at that server. Safe to
# run again: what exists is kept, so the operator password stays the same.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
demo="$1"
port="${2:-6801}"
server_dir="$demo/server"
client_dir="$demo/client"
mkdir -p "$server_dir" "$client_dir"

# Text on disk is GBK with CR LF line ends.
gbk() { sed 's/$/\r/' | iconv -f UTF-8 -t GBK; }

# The first operator holds every privilege; its password is made here once
# and kept beside the demo (readable by the owner only).
pwfile="$demo/admin-password.txt"
if [ -f "$server_dir/USER.QEX" ] && [ ! -s "$pwfile" ]; then
  # A new password would not match the one the kept operator file holds.
  echo "Demo folder: $demo"
  echo "$pwfile is missing: the operator file there keeps its old password;" \
    "remove $server_dir/USER.QEX to make a new one." >&2
  exit 1
fi
if [ ! -s "$pwfile" ]; then
  # tr ends on the broken pipe once head has its 12 characters.
  (umask 077; { LC_ALL=C tr -dc 'A-Za-z0-9' </dev/urandom | head -c 12 || true; } >"$pwfile")
fi
password="$(cat "$pwfile")"

if [ ! -f "$server_dir/USER.QEX" ]; then
  privileges="考勤登记 考勤修订 考勤查询 统计查询 统计处理 部门信息 员工查询 员工信息 员工账目 领用物资
门卫操作 门锁控制 远程观察 门卫登记 传达收发 用户管理 分类参数 参数设定 操作记录 修改密码"
  {
    echo "<库说明>"
    echo "  <创建者>run.sh</创建者>"
    echo "  <创建日期>$(date +%F)</创建日期>"
    echo "</库说明>"
    echo "<操作员定义>"
    echo "<ADMIN>"
    echo "<姓名>系统管理员</姓名>"
    echo "<密码>$password</密码>"
    printf '<岗位码>'
    for p in $privileges; do echo "$p"; done
    echo "</岗位码>"
    echo "</ADMIN>"
    echo "<GUARD>"
    echo "<姓名>门卫</姓名>"
    echo "<密码>$password</密码>"
    echo "<岗位码>门卫操作"
    echo "修改密码"
    echo "</岗位码>"
    echo "</GUARD>"
    echo "</操作员定义>"
  } | gbk >"$server_dir/USER.QEX"
  chmod 600 "$server_dir/USER.QEX"
fi

if [ ! -f "$server_dir/Tessel.CFG" ]; then
  printf '<端口>%s</端口>\n<用户库>USER.QEX</用户库>\n<自动运行>1</自动运行>\n' "$port" | gbk >"$server_dir/Tessel.CFG"
fi
if [ ! -f "$client_dir/ZuvUdo.cfg" ]; then
  printf '<IP地址>127.0.0.1</IP地址>\n<端口号> %s</端口号>\n' "$port" | gbk >"$client_dir/ZuvUdo.cfg"
fi

# The data a new site starts with: categories, one department with three
# employees and their shift periods, a special workday and the card print
# formats. Each file is written only when it is missing, so what the demo's
# user changed stays.
seed() { # seed <relative file> : the text on standard input, UTF-8 with LF
  local file="$server_dir/$1"
  if [ -f "$file" ]; then cat >/dev/null; return; fi
  mkdir -p "$(dirname "$file")"
  gbk >"$file"
}
header() { printf '<库说明>\n  <创建者>demo-prepare.sh</创建者>\n  <创建日期>%s</创建日期>\n</库说明>\n' "$(date +%F)"; }
category() { # category <name> <entry>... : entries "内容|快捷键"
  local name="$1" i=0 entry
  shift
  echo "<$name>"
  for entry in "$@"; do
    i=$((i + 1))
    printf '<记录%02d>\n<内容>%s</内容>\n<快捷键>%s</快捷键>\n</记录%02d>\n' "$i" "${entry%%|*}" "${entry#*|}" "$i"
  done
  echo "</$name>"
}
{
  header
  category 员工清单标题定义 "识别卡号|KH" "联系电话|DH"
  category 岗位定义 "经理|JL" "主管|ZG" "职员|ZY" "门卫|MW"
  category 部门名称 "办公室|BGS"
  category 房态 "空房|K" "已住|Z"
  category 信用保证种类 "现金|XJ" "支票|ZP"
} | seed tessel/Flmcxx.qex

# Morning and afternoon periods, every day of the week.
periods() {
  printf '<考勤时段>\n'
  printf '<01><班次名称>上午</班次名称>\n<开始时间>08:00:00</开始时间>\n<可提前>30</可提前>\n<结束时间>12:00:00</结束时间>\n<可延迟>30</可延迟>\n<考勤方式>常规</考勤方式>\n<星期设定>1111111</星期设定>\n</01>\n'
  printf '<02><班次名称>下午</班次名称>\n<开始时间>13:30:00</开始时间>\n<可提前>30</可提前>\n<结束时间>17:30:00</结束时间>\n<可延迟>30</可延迟>\n<考勤方式>常规</考勤方式>\n<星期设定>1111111</星期设定>\n</02>\n'
  printf '</考勤时段>\n'
}
employee() { # employee <编号> <姓名> <性别> <职务> <识别卡号> [detail]
  printf '  <%s>\n<编号>%s</编号>\n<姓名>%s</姓名>\n<所在部门>办公室</所在部门>\n<职务>%s</职务>\n' "$1" "$1" "$2" "$4"
  periods
  printf '<识别卡号>%s</识别卡号>\n' "$5"
  if [ -n "${6:-}" ]; then
    printf '<性别>%s</性别>\n<民族>汉族</民族>\n<状态>在职</状态>\n' "$3"
  fi
  printf '  </%s>\n' "$1"
}
staff() {
  header
  echo "<办公室>"
  employee 001 张三 男 经理 10000001 "$@"
  employee 002 李四 女 职员 10000002 "$@"
  employee 003 王五 男 门卫 10000003 "$@"
  echo "</办公室>"
}
staff | seed Ygxx/YgJmxx.qex
staff detail | seed Ygxx/Ygxx.QEX

# A special workday: the coming Saturday is worked as a Monday.
{
  header
  printf '<工作日定义>\n  <1>\n<日期>%s</日期>\n<换算星期>星期一</换算星期>\n  </1>\n</工作日定义>\n' \
    "$(date -d 'next saturday' +%F)"
} | seed tessel/gzrdy.qex

# Card print formats on A4: a label column and a value column, twice per row.
cell() { # cell <number> <left> <top> <width> <height> <text> [placement] [size] [bold]
  printf '<%s><左边界>%s</左边界><上边界>%s</上边界><单元宽>%s</单元宽><单元高>%s</单元高>' "$1" "$2" "$3" "$4" "$5"
  printf '<方式>%s</方式><字号>%s</字号><粗体>%s</粗体><文本>%s</文本></%s>\n' "${7:-左对齐}" "${8:-10.5}" "${9:-0}" "$6" "$1"
}
card_format() { # card_format <title> <rows: "label|cell[|label|cell]">...
  local title="$1" row=0 top label n label2 n2 heading="" body="" k=0
  shift
  for line in "$@"; do
    top=$(awk -v r="$row" 'BEGIN { printf "%.1f", r * 0.9 }')
    IFS='|' read -r label n label2 n2 <<<"$line"
    heading+=$(cell "$(printf %02d $k)" 0 "$top" 2.5 0.9 "$label" 居中); heading+=$'\n'; k=$((k + 1))
    if [ -n "${label2:-}" ]; then
      body+=$(cell "$n" 2.5 "$top" 7.0 0.9 " "); body+=$'\n'
      heading+=$(cell "$(printf %02d $k)" 9.5 "$top" 2.5 0.9 "$label2" 居中); heading+=$'\n'; k=$((k + 1))
      body+=$(cell "$n2" 12.0 "$top" 7.0 0.9 " "); body+=$'\n'
    else
      body+=$(cell "$n" 2.5 "$top" 16.5 0.9 " "); body+=$'\n'
    fi
    row=$((row + 1))
  done
  echo "<标题><默认字体>WenQuanYi Micro Hei</默认字体><默认字号>18</默认字号><高度>2.0</高度>"
  cell 00 9.5 0.8 0 0 "$title" 居中 18 1
  cell 01 19.0 1.6 0 0 '打印日期：$YY年$MM月$DD日' 右对齐 9
  echo "</标题>"
  echo "<表头><默认字体>WenQuanYi Micro Hei</默认字体><默认字号>10.5</默认字号><高度>0</高度>"
  printf '%s' "$heading"
  echo "</表头>"
  echo "<表芯><高度>$(awk -v r="$row" 'BEGIN { printf "%.1f", r * 0.9 }')</高度>"
  printf '%s' "$body"
  echo "</表芯>"
}
{
  header
  echo "<纸张><纸宽>21.0</纸宽><纸高>29.7</纸高><左边界>1.0</左边界><右边界>1.0</右边界><上边界>1.5</上边界><下边界>1.5</下边界></纸张>"
  echo "<员工档案卡>"
  card_format 员工档案卡 "编号|24|姓名|00" "性别|01|民族|02" "生日|04|身份证号|08" "所在部门|21|职务|23" \
    "联系电话|22|证书编号|18" "家庭住址|20" "业务专长|19" "合同生效|27|合同截止|28" "合同摘要|29" \
    "应收保证金|42|已收保证金|43" "保证金余额|44|录入员|70" "其它保险|68" "其他情况|69"
  echo "</员工档案卡>"
  echo "<员工信息表>"
  card_format 员工信息表 "工号|24|姓名|00" "性别|01|民族|02" "生日|04|身份证号|08" "所在部门|21|职务|23" \
    "联系电话|22|参加工作|26" "证书编号|18|业务专长|19" "家庭住址|20" "合同生效|27|合同截止|28" "合同摘要|29" \
    "领用物资|30|领用日期|31" "领用备注|32|数量|33" "单价|34|合计金额|35" \
    "手机备注|36|手机领用|37" "手机号码|38|小灵通备注|39" "小灵通领用|40|小灵通号码|41" \
    "应收保证金|42|已收保证金|43" "保证金余额|44|录入员|70" "原始部门|45|原始岗位|46" "调入日期|47|调入部门|48" \
    "当前岗位|49" "养老合计|54|养老经办|55" "养老办理|56|失业合计|59" "失业经办|60|失业办理|61" \
    "医疗合计|65|医疗经办|66" "医疗办理|67|其它保险|68" "其他情况|69"
  echo "</员工信息表>"
} | seed format/员工信息打印格式.qex

# The identity-card region table is read from the folder the client starts in.
if [ ! -f "$client_dir/SfzCode.dll" ]; then
  cp "$root/data/SfzCode.dll" "$client_dir/SfzCode.dll"
fi

echo "Demo folder: $demo"
echo "Log in as ADMIN (or GUARD) with the password: $password"

