#!/usr/bin/env bash
# Prepares a demo working folder: usage demo-prepare.sh <folder> [port].
# <folder>/server holds the server's configuration and operator file,
# <folder>/client the client's configuration pointed at that server. Safe to
# run again: what exists is kept, so the operator password stays the same.
set -euo pipefail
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

echo "Demo folder: $demo"
echo "Log in as ADMIN (or GUARD) with the password: $password"

