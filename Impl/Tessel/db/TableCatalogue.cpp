#include "Tessel/db/TableCatalogue.h"

#include "Tessel/db/IndexDefinition.h"

// Registration order is definition order within this file; the schema check visits the tables
// from the last one defined here to the first. Changing a table's columns means raising its
// version: the check then drops and recreates it, without migrating rows.
namespace DB {
namespace {

const TableDefinition tInfo(4, "tInfo",
    "create table tInfo(info_id int not null, info_uuid varchar(100) not null, from_id int not null, "
    "to_id int not null, info_tp int not null, from_name varchar(100) not null, "
    "info_title varchar(100) not null, context varchar(1000) not null, url varchar(1000) not null, "
    "read CHAR(1) not null, flag int not null, create_time TIMESTAMP not null, "
    "info_time TIMESTAMP not null);");

const TableDefinition tMeetingQuestion(1, "tMeetingQuestion",
    "create table tMeetingQuestion(uuid varchar(128) primary key, meet_id int not null, "
    "content varchar(200) not null, creator int not null, create_time TIMESTAMP not null);");

const TableDefinition tMeetingQuestionMember(1, "tMeetingQuestionMember",
    "create table tMeetingQuestionMember(user_id int not null, user_name varchar(200) not null, "
    "uuid varchar(200) not null, create_time TIMESTAMP not null, "
    "constraint pk_tMeetingQuestionMember primary key(user_id, uuid));");

const TableDefinition tAutoText(9, "tAutoText",
    "create table tAutoText(selected CHAR(1) not null, auto_text varchar(100) not null);");

const TableDefinition tDepartment(1, "tDepartment",
    "create table tDepartment(department_id int primary key, parent_id int not null, "
    "department_name varchar(100) not null, department_descp varchar(500) not null, "
    "department_tp int not null);");

const TableDefinition tDepartmentMember(10, "tDepartmentMember",
    "create table tDepartmentMember(department_id int not null, user_id int not null, "
    "email varchar(100) not null, fullname varchar(100) not null, personmsg varchar(100) not null, "
    "username varchar(100) not null, usertitle varchar(100) not null, moreinfo varchar(500) not null, "
    "avatar varchar(260) not null, department_role int not null, flags int not null, roles int not null, "
    "settings int not null, online CHAR(1) not null, status smallint not null, msgrsvr_id int not null, "
    "entry_addr varchar(50) not null, regist_time double PRECISION not null, "
    "login_time double PRECISION not null, mac_addr varchar(64) not null, device int not null, "
    "constraint pk_tDepartmentMember primary key(department_id,user_id));");

const TableDefinition tEntry(4, "tEntry",
    "create table tEntry(entry_addr varchar(50) primary key, server_id smallint not null, "
    "isp_id smallint not null, entry_type varchar(50) not null);");

const TableDefinition tFileHistory(9, "tFileHistory",
    "create table tFileHistory(file_path varchar(260) not null, file_name varchar(100) not null, "
    "file_time TIMESTAMP not null, file_type int not null);");

const TableDefinition tFriend(22, "tFriend",
    "create table tFriend(friend_id int PRIMARY KEY, email varchar(100) not null, "
    "email_addr varchar(50) not null, mobile varchar(20) not null, inner_id varchar(50) not null, "
    "nickname varchar(100) not null, flags int not null, roles int not null, symbol smallint not null, "
    "mirror smallint not null, cataname varchar(100) not null, fullname varchar(100) not null, "
    "realname varchar(50) not null, personmsg varchar(100) not null, moreinfo varchar(500) not null, "
    "avatar varchar(260) not null, online char(1) not null, status smallint not null, "
    "msgrsvr_id int not null, entry_addr varchar(50) not null, regist_time double PRECISION not null, "
    "login_time double PRECISION not null, mac_addr varchar(64) not null, device int not null, "
    "msg_cnt int not null, active_time timestamp not null, valid char(1) not null);");

const TableDefinition tFriendPhoto(5, "tFriendPhoto",
    "create table tFriendPhoto(friend_id int PRIMARY KEY, md5code varchar(50) not null, "
    "url varchar(256) not null, path varchar(256) not null, photo BLOB);");

const TableDefinition tGroup(6, "tGroup",
    "create table tGroup(group_id int primary key, group_name varchar(100) not null, "
    "group_descp varchar(500) not null, group_flags int not null, group_msg int not null);");

const TableDefinition tGroupMember(10, "tGroupMember",
    "create table tGroupMember(group_id int not null, user_id int not null, email varchar(100) not null, "
    "fullname varchar(100) not null, personmsg varchar(100) not null, showname varchar(100) not null, "
    "moreinfo varchar(500) not null, avatar varchar(260) not null, group_role int not null, "
    "flags int not null, roles int not null, settings int not null, online CHAR(1) not null, "
    "status smallint not null, msgrsvr_id int not null, entry_addr varchar(50) not null, "
    "regist_time double PRECISION not null, login_time double PRECISION not null, "
    "mac_addr varchar(64) not null, device int not null, "
    "constraint pk_tGroupMember primary key(group_id,user_id));");

const TableDefinition tMeeting(5, "tMeeting",
    "create table tMeeting(meet_id int primary key, meet_name varchar(200) not null, "
    "join_time TIMESTAMP not null, duration int not null);");

const TableDefinition tMessage(6, "tMessage",
    "create table tMessage(msg_id varchar(100) PRIMARY KEY, msg_tp int not null, peer_id int not null, "
    "from_id int not null, to_id int not null, from_name varchar(100) not null, "
    "to_name varchar(100) not null, msg_time TIMESTAMP not null, context varchar(1000) not null, "
    "is_read char(1) not null);");

const TableDefinition tNeighbor(1, "tNeighbor",
    "create table tNeighbor(user_id int primary key, inner_ip int not null);");

// Registered (and versioned in tVersion) as "tQuickTemplate", as stored files carry it; the table
// itself is tQuickText.
const TableDefinition tQuickText(1, "tQuickTemplate",
    "create table tQuickText(quick_text varchar(100) not null);");

// What the client's queries look for, so that a history page, a conversation marked read or the
// newest message costs the same among a hundred messages as among a few years of them. Each is
// versioned in tVersion under its own name; an index is made again with its table.
const IndexDefinition ixMessageConversation(1, "ixMessageConversation", tMessage,
    "create index ixMessageConversation on tMessage(peer_id, msg_tp, msg_time)");

const IndexDefinition ixMessageNewest(1, "ixMessageNewest", tMessage,
    "create descending index ixMessageNewest on tMessage(msg_time)");

const IndexDefinition ixMessagePeerNewest(1, "ixMessagePeerNewest", tMessage,
    "create descending index ixMessagePeerNewest on tMessage(peer_id, msg_time)");

// The recent contacts: the valid friends active since a given time.
const IndexDefinition ixFriendRecent(1, "ixFriendRecent", tFriend,
    "create index ixFriendRecent on tFriend(valid, active_time)");

}  // namespace

const TableDefinition tVersionTable(1, "tVersion",
    "create table tVersion(name varchar(100) PRIMARY KEY, tver int not null);");

}  // namespace DB
