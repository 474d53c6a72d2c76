<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>KanbanFilter</name>
    <message>
        <source>全部活动</source>
        <translation>All activities</translation>
    </message>
    <message>
        <source>今日到期</source>
        <translation>Due today</translation>
    </message>
    <message>
        <source>内外打扰</source>
        <translation>Interruptions</translation>
    </message>
    <message>
        <source>待办活动</source>
        <translation>To-do activities</translation>
    </message>
    <message>
        <source>预约活动</source>
        <translation>Appointments</translation>
    </message>
    <message>
        <source>取消任务</source>
        <translation>Cancelled tasks</translation>
    </message>
</context>
<context>
    <name>ReviewTable</name>
    <message>
        <source>计划</source>
        <translation>Planned</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>首次估计</source>
        <translation>First estimate</translation>
    </message>
    <message>
        <source>追加估计</source>
        <translation>Added estimates</translation>
    </message>
    <message>
        <source>实际番茄</source>
        <translation>Real pomodoros</translation>
    </message>
    <message>
        <source>准确度（实际÷首次估计）</source>
        <translation>Accuracy (real ÷ first estimate)</translation>
    </message>
    <message>
        <source>需再估计的待办</source>
        <translation>To-dos estimated again</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>内部打扰</source>
        <translation>Internal</translation>
    </message>
    <message>
        <source>外部打扰</source>
        <translation>External</translation>
    </message>
    <message>
        <source>每个番茄的内部打扰</source>
        <translation>Internal per pomodoro</translation>
    </message>
    <message>
        <source>每个番茄的外部打扰</source>
        <translation>External per pomodoro</translation>
    </message>
    <message>
        <source>平均精力值</source>
        <translation>Average energy</translation>
    </message>
    <message>
        <source>精力记录</source>
        <translation>Energy notes</translation>
    </message>
    <message>
        <source>平均愉悦值</source>
        <translation>Average reward</translation>
    </message>
    <message>
        <source>愉悦记录</source>
        <translation>Reward notes</translation>
    </message>
    <message>
        <source>精力值</source>
        <translation>Energy</translation>
    </message>
    <message>
        <source>愉悦值</source>
        <translation>Reward</translation>
    </message>
    <message>
        <source>无标签</source>
        <translation>No tag</translation>
    </message>
    <message>
        <source>已删除的标签 %1</source>
        <translation>Deleted tag %1</translation>
    </message>
    <message>
        <source>标签</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>时段</source>
        <translation>Hour</translation>
    </message>
</context>
<context>
    <name>SearchView</name>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>……（笔记较长，这里只显示开头）</source>
        <translation>… (long notes: only their beginning is shown here)</translation>
    </message>
</context>
<context>
    <name>hourbloom::AwayWatch</name>
    <message>
        <source>你离开了 %1 分钟。</source>
        <translation>You were away for %1 minutes.</translation>
    </message>
</context>
<context>
    <name>hourbloom::DamagedStoreDialog</name>
    <message>
        <source>无法打开保存的数据：%1</source>
        <translation>The saved data cannot be opened: %1</translation>
    </message>
    <message>
        <source>文件：%1
这个文件不会被覆盖；选择恢复时，它会改用带时间的名字留在原处。</source>
        <translation>File: %1
This file is never written over; when you choose a recovery, it stays where it is under a name with the time.</translation>
    </message>
    <message>
        <source>从最新的自动备份开始（%1）</source>
        <translation>Start from the newest automatic copy (%1)</translation>
    </message>
    <message>
        <source>使用仍能读出的 %1 项数据</source>
        <translation>Use the %1 entries that still read</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>损坏的文件没有被改动，仍在原处。</source>
        <translation>The damaged file was not changed and is still where it was.</translation>
    </message>
    <message>
        <source>无法从自动备份恢复：%1</source>
        <translation>The automatic copy could not be restored: %1</translation>
    </message>
    <message>
        <source>无法把损坏的文件移到一旁：%1</source>
        <translation>The damaged file could not be moved aside: %1</translation>
    </message>
    <message>
        <source>无法把恢复的数据放到原处：%1</source>
        <translation>The recovered data could not be put in place: %1</translation>
    </message>
</context>
<context>
    <name>hourbloom::ExampleDay</name>
    <message>
        <source>写本周的周报</source>
        <translation>Write this week&apos;s report</translation>
    </message>
    <message>
        <source>回复积压的邮件</source>
        <translation>Answer the waiting emails</translation>
    </message>
    <message>
        <source>读完《番茄工作法》第一章</source>
        <translation>Read the first chapter of “The Pomodoro Technique”</translation>
    </message>
    <message>
        <source>项目例会</source>
        <translation>Project meeting</translation>
    </message>
    <message>
        <source>会议室</source>
        <translation>Meeting room</translation>
    </message>
</context>
<context>
    <name>hourbloom::PeriodNotices</name>
    <message>
        <source>番茄钟结束</source>
        <translation>Pomodoro finished</translation>
    </message>
    <message>
        <source>休息结束</source>
        <translation>Break finished</translation>
    </message>
    <message>
        <source>休息一下吧。</source>
        <translation>Time for a break.</translation>
    </message>
    <message>
        <source>准备开始下一个番茄钟吧。</source>
        <translation>Get ready for the next pomodoro.</translation>
    </message>
    <message>
        <source>这个番茄钟已于 %1 结束（电脑休眠期间）。</source>
        <translation>This pomodoro ended at %1, while the computer was asleep.</translation>
    </message>
    <message>
        <source>休息已于 %1 结束（电脑休眠期间）。</source>
        <translation>The break ended at %1, while the computer was asleep.</translation>
    </message>
</context>
<context>
    <name>hourbloom::PeriodTodo</name>
    <message>
        <source>给「%1」打勾</source>
        <translation>Tick “%1”</translation>
    </message>
</context>
<context>
    <name>hourbloom::StoreDialogs</name>
    <message>
        <source>无法打开保存的数据。</source>
        <translation>The saved data cannot be opened.</translation>
    </message>
    <message>
        <source>文件：%1
原因：%2
数据没有被改动。请检查磁盘空间和这个文件夹的权限，然后重新打开 Hourbloom。</source>
        <translation>File: %1
Reason: %2
The data was not changed. Check the free disk space and the permissions of this folder, then open Hourbloom again.</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>这些数据被另一台电脑（%1）上的 Hourbloom 锁定。</source>
        <translation>This data is locked by Hourbloom on another computer (%1).</translation>
    </message>
    <message>
        <source>文件夹：%1
锁写于 %2（%3前）。
如果那台电脑上的 Hourbloom 已经关闭（例如数据是从备份恢复或从那台电脑搬来的），可以在这里打开；如果它仍在使用这些数据，两边会互相覆盖。</source>
        <translation>Folder: %1
The lock was written %2 (%3 ago).
If Hourbloom on that computer is closed (the data was restored from a backup or moved from that computer, for example), you can open it here; if it still uses this data, the two would overwrite each other.</translation>
    </message>
    <message>
        <source>仍然打开</source>
        <translation>Open anyway</translation>
    </message>
    <message>
        <source>保存记录中有一段已损坏，其后的 %1 次保存无法读出。</source>
        <translation>Part of the save log is damaged; the %1 saves after it cannot be read.</translation>
    </message>
    <message>
        <source>Hourbloom 从损坏之前的数据继续。整份保存记录已原样复制到：
%1</source>
        <translation>Hourbloom goes on from the data before the damage. The whole save log was copied unchanged to:
%1</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>保存的数据已损坏：%1</source>
        <translation>The saved data is damaged: %1</translation>
    </message>
    <message>
        <source>Hourbloom 可以关闭窗口，从最新的自动备份或仍能读出的数据重新开始；损坏的文件会原样保留。</source>
        <translation>Hourbloom can close the window and start again from the newest automatic copy or from what still reads; the damaged file is kept as it is.</translation>
    </message>
    <message>
        <source>恢复数据</source>
        <translation>Recover the data</translation>
    </message>
    <message>
        <source>稍后</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>%1 天</source>
        <translation>%1 d</translation>
    </message>
    <message>
        <source>%1 小时</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>%1 分钟</source>
        <translation>%1 min</translation>
    </message>
</context>
<context>
    <name>hourbloom::UpdateFlow</name>
    <message>
        <source>准备下载...</source>
        <translation>Preparing the download...</translation>
    </message>
    <message>
        <source>版本检查</source>
        <translation>Version check</translation>
    </message>
    <message>
        <source>当前已是最新版本</source>
        <translation>You have the latest version</translation>
    </message>
    <message>
        <source>微小调整，按需更新</source>
        <translation>A minor change; update when you like</translation>
    </message>
    <message>
        <source>包含功能更新和错误修复</source>
        <translation>New features and bug fixes</translation>
    </message>
    <message>
        <source>发现新版本</source>
        <translation>New version available</translation>
    </message>
    <message>
        <source>新版本 v</source>
        <translation>New version v</translation>
    </message>
    <message>
        <source>是否立即更新？</source>
        <translation>Update now?</translation>
    </message>
    <message>
        <source>立即更新</source>
        <translation>Update now</translation>
    </message>
    <message>
        <source>稍后提醒</source>
        <translation>Remind me later</translation>
    </message>
    <message>
        <source>更新提醒</source>
        <translation>Update reminder</translation>
    </message>
    <message>
        <source>您可以稍后手动检查更新</source>
        <translation>You can check for updates yourself later</translation>
    </message>
    <message>
        <source>正在下载更新包...</source>
        <translation>Downloading the update...</translation>
    </message>
    <message>
        <source>开始更新</source>
        <translation>Update started</translation>
    </message>
    <message>
        <source>正在下载更新包，请不要关闭应用</source>
        <translation>Downloading the update; please keep the app open</translation>
    </message>
    <message>
        <source>下载完成，正在安装...</source>
        <translation>Downloaded; installing...</translation>
    </message>
    <message>
        <source>更新完成</source>
        <translation>Update complete</translation>
    </message>
    <message>
        <source>更新已安装，应用将自动重启</source>
        <translation>The update is installed; the app will restart</translation>
    </message>
    <message>
        <source>重启应用</source>
        <translation>Restart the app</translation>
    </message>
    <message>
        <source>新版本已经装好，重启后生效。</source>
        <translation>The new version is installed and takes effect after a restart.</translation>
    </message>
    <message>
        <source>立即重启</source>
        <translation>Restart now</translation>
    </message>
    <message>
        <source>稍后</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>重启失败</source>
        <translation>Restart failed</translation>
    </message>
    <message>
        <source>请手动重新打开应用</source>
        <translation>Please open the app again yourself</translation>
    </message>
    <message>
        <source>请通过软件包管理器更新</source>
        <translation>Please update with your package manager</translation>
    </message>
    <message>
        <source>这份应用由系统的软件包管理器安装，不能自行更新。请用软件包管理器更新到 v%1。</source>
        <translation>This copy was installed by the system&apos;s package manager and cannot update itself. Please use the package manager to update to v%1.</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>当前平台</source>
        <translation>This platform</translation>
    </message>
    <message>
        <source>平台更新不可用</source>
        <translation>No update for this platform</translation>
    </message>
    <message>
        <source>没有找到适用于 %1 的更新包</source>
        <translation>No update package was found for %1</translation>
    </message>
    <message>
        <source>说明: </source>
        <translation>Details: </translation>
    </message>
    <message>
        <source>当前版本更新中没有包含您的操作系统平台。</source>
        <translation>This update does not include your operating system.</translation>
    </message>
    <message>
        <source>可能原因: </source>
        <translation>Possible reasons: </translation>
    </message>
    <message>
        <source>当前更新仅针对其他平台发布</source>
        <translation>This update was released for other platforms only</translation>
    </message>
    <message>
        <source>您的平台版本将在稍后更新</source>
        <translation>The version for your platform will follow later</translation>
    </message>
    <message>
        <source>更新配置问题导致无法识别当前平台</source>
        <translation>A problem in the update configuration keeps this platform from being recognised</translation>
    </message>
    <message>
        <source>您可以稍后再试，或前往官方网站查看是否有适用于您平台的手动更新方式。</source>
        <translation>You can try again later, or look on the project&apos;s website for a manual update for your platform.</translation>
    </message>
    <message>
        <source>不再提醒</source>
        <translation>Don&apos;t remind me again</translation>
    </message>
    <message>
        <source>更新检查</source>
        <translation>Update check</translation>
    </message>
    <message>
        <source>您可以稍后再次检查更新</source>
        <translation>You can check for updates again later</translation>
    </message>
    <message>
        <source>已设置</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>自动检查更新终止</source>
        <translation>Automatic update checks are turned off</translation>
    </message>
    <message>
        <source>网络连接问题</source>
        <translation>Network problem</translation>
    </message>
    <message>
        <source>无法连接到更新服务器</source>
        <translation>Cannot reach the update server</translation>
    </message>
    <message>
        <source>提示: </source>
        <translation>Note: </translation>
    </message>
    <message>
        <source>GitHub 服务器在某些地区访问不稳定，这是正常现象。</source>
        <translation>GitHub&apos;s servers are unreliable in some regions; this is normal.</translation>
    </message>
    <message>
        <source>建议: </source>
        <translation>Suggestions: </translation>
    </message>
    <message>
        <source>稍后重试</source>
        <translation>Try again later</translation>
    </message>
    <message>
        <source>检查网络连接</source>
        <translation>Check the network connection</translation>
    </message>
    <message>
        <source>使用代理/VPN</source>
        <translation>Use a proxy or VPN</translation>
    </message>
    <message>
        <source>重试</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>稍后再试</source>
        <translation>Try later</translation>
    </message>
    <message>
        <source>重新检查更新</source>
        <translation>Check again</translation>
    </message>
    <message>
        <source>正在重新连接 GitHub 服务器...</source>
        <translation>Reconnecting to GitHub...</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>您可以稍后手动检查更新，或在网络状况较好时重试</source>
        <translation>You can check for updates yourself later, or retry when the network is better</translation>
    </message>
    <message>
        <source>检查更新失败</source>
        <translation>The update check failed</translation>
    </message>
    <message>
        <source>更新服务暂时不可用</source>
        <translation>The update service is unavailable for now</translation>
    </message>
    <message>
        <source>更新组件版本不兼容，请手动更新应用</source>
        <translation>The updater is not compatible with this update; please update the app by hand</translation>
    </message>
    <message>
        <source>网络连接中断，下载失败</source>
        <translation>The connection broke off; the download failed</translation>
    </message>
    <message>
        <source>下载失败</source>
        <translation>Download failed</translation>
    </message>
    <message>
        <source>下载更新失败</source>
        <translation>Downloading the update failed</translation>
    </message>
    <message>
        <source>下载中断</source>
        <translation>Download interrupted</translation>
    </message>
    <message>
        <source>下载大文件时网络中断是常见问题。建议：</source>
        <translation>Connections often break off during large downloads. Suggestions:</translation>
    </message>
    <message>
        <source>检查网络连接稳定性</source>
        <translation>Check that the network is stable</translation>
    </message>
    <message>
        <source>重新尝试下载</source>
        <translation>Try the download again</translation>
    </message>
    <message>
        <source>或稍后在网络较好时重试</source>
        <translation>Or retry later when the network is better</translation>
    </message>
    <message>
        <source>重新下载</source>
        <translation>Download again</translation>
    </message>
    <message>
        <source>重新开始</source>
        <translation>Start again</translation>
    </message>
    <message>
        <source>正在重新检查更新并下载...</source>
        <translation>Checking for the update again and downloading...</translation>
    </message>
    <message>
        <source>建议在网络状况较好时重新尝试更新</source>
        <translation>Try the update again when the network is better</translation>
    </message>
</context>
<context>
    <name>hourbloom::timetable</name>
    <message>
        <source>生活</source>
        <translation>Life</translation>
    </message>
    <message>
        <source>睡眠</source>
        <translation>Sleep</translation>
    </message>
    <message>
        <source>工作</source>
        <translation>Work</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::ActivityButtons</name>
    <message>
        <source>选择活动</source>
        <translation>Select activity</translation>
    </message>
    <message>
        <source>追踪任务</source>
        <translation>Track the task</translation>
    </message>
    <message>
        <source>添加预约</source>
        <translation>Add an appointment</translation>
    </message>
    <message>
        <source>添加无所事事</source>
        <translation>Add idle time</translation>
    </message>
    <message>
        <source>添加任务</source>
        <translation>Add a to-do</translation>
    </message>
    <message>
        <source>任务缩进|番茄类型</source>
        <translation>Indent task | pomodoro type</translation>
    </message>
    <message>
        <source>重复活动</source>
        <translation>Repeat the activity</translation>
    </message>
    <message>
        <source>删除活动</source>
        <translation>Delete the activity</translation>
    </message>
    <message>
        <source>生成子活动</source>
        <translation>Add a sub-activity</translation>
    </message>
    <message>
        <source>升级为兄弟</source>
        <translation>Promote to sibling</translation>
    </message>
    <message>
        <source>切换番茄类型</source>
        <translation>Change the pomodoro type</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::ActivityDelegate</name>
    <message>
        <source>持续时间(分钟)</source>
        <translation>Duration (minutes)</translation>
    </message>
    <message>
        <source>输入估计</source>
        <translation>Estimate</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>约定时间</source>
        <translation>Appointed time</translation>
    </message>
    <message>
        <source>死线日期</source>
        <translation>Deadline</translation>
    </message>
    <message>
        <source>无所事事</source>
        <translation>Idle</translation>
    </message>
    <message>
        <source>任务描述</source>
        <translation>Task description</translation>
    </message>
    <message>
        <source>地点</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>不支持顺序修改</source>
        <translation>The order cannot be changed here</translation>
    </message>
    <message>
        <source>拖拽调整顺序</source>
        <translation>Drag to reorder</translation>
    </message>
    <message>
        <source>Alt+点击=切换显示 | 点击=管理标签</source>
        <translation>Alt+click = show or hide | click = manage tags</translation>
    </message>
    <message>
        <source>添加标签</source>
        <translation>Add a tag</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::ActivityList</name>
    <message>
        <source>编辑活动</source>
        <translation>Edit activity</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::ActivityRowEditor</name>
    <message>
        <source>地点</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>标题</source>
        <translation>Title</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::ActivitySection</name>
    <message>
        <source>请输入筛选条件...</source>
        <translation>Filter...</translation>
    </message>
    <message>
        <source>筛选活动</source>
        <translation>Filter the activities</translation>
    </message>
    <message>
        <source>增加一列</source>
        <translation>Add a column</translation>
    </message>
    <message>
        <source>删除本列</source>
        <translation>Remove this column</translation>
    </message>
    <message>
        <source>活动</source>
        <translation>Activities</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::ActivityView</name>
    <message>
        <source>【</source>
        <translation>[</translation>
    </message>
    <message>
        <source>】启动待办</source>
        <translation>] started as a to-do</translation>
    </message>
    <message>
        <source>已转换为任务</source>
        <translation>Converted to a task</translation>
    </message>
    <message>
        <source>活动清单</source>
        <translation>Activity sheet</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::AddEstimateDialog</name>
    <message>
        <source>新增番茄钟估计</source>
        <translation>Add a pomodoro estimate</translation>
    </message>
    <message>
        <source>请输入估计的番茄数</source>
        <translation>How many more pomodoros?</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>新增的番茄数</source>
        <translation>Pomodoros to add</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::AlwaysOnTopControl</name>
    <message>
        <source>设置窗口置顶失败</source>
        <translation>Could not keep the window on top</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::AwayDialog</name>
    <message>
        <source>欢迎回来</source>
        <translation>Welcome back</translation>
    </message>
    <message>
        <source>记为外部中断</source>
        <translation>Note an external interruption</translation>
    </message>
    <message>
        <source>重新开始这个番茄</source>
        <translation>Restart this pomodoro</translation>
    </message>
    <message>
        <source>继续计时</source>
        <translation>Keep the timer running</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::CalendarSettings</name>
    <message>
        <source>日历</source>
        <translation>Calendars</translation>
    </message>
    <message>
        <source>https:// 地址或 .ics 文件路径</source>
        <translation>https:// address or .ics file path</translation>
    </message>
    <message>
        <source>日历地址</source>
        <translation>Calendar address</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>日历名称</source>
        <translation>Calendar name</translation>
    </message>
    <message>
        <source>添加日历</source>
        <translation>Add calendar</translation>
    </message>
    <message>
        <source>立即刷新</source>
        <translation>Refresh now</translation>
    </message>
    <message>
        <source>还没有日历。添加后，日历中的会议会出现在今天的日程里。</source>
        <translation>No calendars yet. Once added, their meetings appear in the day&apos;s schedule.</translation>
    </message>
    <message>
        <source>显示日历「%1」</source>
        <translation>Show the calendar “%1”</translation>
    </message>
    <message>
        <source>移除日历「%1」</source>
        <translation>Remove the calendar “%1”</translation>
    </message>
    <message>
        <source>把今天的计划写入这个 .ics 文件（留空则不写）</source>
        <translation>Keep today&apos;s plan written to this .ics file (empty: none)</translation>
    </message>
    <message>
        <source>文件的完整路径</source>
        <translation>The file&apos;s full path</translation>
    </message>
    <message>
        <source>请填写文件的完整路径</source>
        <translation>Give the file&apos;s full path</translation>
    </message>
    <message>
        <source>日历「%1」的颜色</source>
        <translation>Colour of the calendar “%1”</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::HelpView</name>
    <message>
        <source>开始或结束番茄钟</source>
        <translation>Start or end a pomodoro</translation>
    </message>
    <message>
        <source>开始休息</source>
        <translation>Start a break</translation>
    </message>
    <message>
        <source>停止计时</source>
        <translation>Stop the timer</translation>
    </message>
    <message>
        <source>上一天</source>
        <translation>Previous day</translation>
    </message>
    <message>
        <source>下一天</source>
        <translation>Next day</translation>
    </message>
    <message>
        <source>回到今天</source>
        <translation>Back to today</translation>
    </message>
    <message>
        <source>添加任务</source>
        <translation>Add a to-do</translation>
    </message>
    <message>
        <source>添加预约</source>
        <translation>Add an appointment</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>切换日程视图</source>
        <translation>Show or hide the timetable</translation>
    </message>
    <message>
        <source>切换今日视图</source>
        <translation>Show or hide today</translation>
    </message>
    <message>
        <source>切换执行视图</source>
        <translation>Show or hide the task panel</translation>
    </message>
    <message>
        <source>切换活动视图</source>
        <translation>Show or hide the activities</translation>
    </message>
    <message>
        <source>迷你模式</source>
        <translation>Mini mode</translation>
    </message>
    <message>
        <source>窗口置顶</source>
        <translation>Keep on top</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>🔗 打开帮助文档</source>
        <translation>🔗 Documentation</translation>
    </message>
    <message>
        <source>🚀 下载最新版本</source>
        <translation>🚀 Latest version</translation>
    </message>
    <message>
        <source>📂 查看项目源码</source>
        <translation>📂 Source code</translation>
    </message>
    <message>
        <source>📋 功能一览</source>
        <translation>📋 Features</translation>
    </message>
    <message>
        <source>番茄计时器</source>
        <translation>Pomodoro timer</translation>
    </message>
    <message>
        <source>完整计时控制，自动记录，自定义专注/休息循环</source>
        <translation>Full timer control, automatic records, your own focus and break cycles</translation>
    </message>
    <message>
        <source>时间表管理</source>
        <translation>Timetables</translation>
    </message>
    <message>
        <source>创建工作/娱乐模板，智能计算可用番茄时间</source>
        <translation>Work and leisure templates; the pomodoros each day has room for, worked out for you</translation>
    </message>
    <message>
        <source>活动管理</source>
        <translation>Activities</translation>
    </message>
    <message>
        <source>支持任务、待办、闲暇等多类型活动创建与筛选</source>
        <translation>Create and filter tasks, to-dos, idle time and more</translation>
    </message>
    <message>
        <source>今日管理</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>自动提取当日计划，支持任务流转</source>
        <translation>The day&apos;s plan gathered for you, tasks moved along</translation>
    </message>
    <message>
        <source>状态追踪</source>
        <translation>Tracking</translation>
    </message>
    <message>
        <source>预估与执行番茄记录，打扰事件记录，精力值和愉悦值记录</source>
        <translation>Estimated and real pomodoros, interruptions, energy and reward</translation>
    </message>
    <message>
        <source>任务记录</source>
        <translation>Task notes</translation>
    </message>
    <message>
        <source>任务关联的深度思考和总结</source>
        <translation>Reflections and summaries for each task</translation>
    </message>
    <message>
        <source>数据分析</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>时间分布、番茄统计、历史数据分析</source>
        <translation>Where the time went, pomodoro counts, history</translation>
    </message>
    <message>
        <source>⌨️ 键盘快捷键</source>
        <translation>⌨️ Keyboard shortcuts</translation>
    </message>
    <message>
        <source>(未知)</source>
        <translation>(unknown)</translation>
    </message>
    <message>
        <source>本地版本：v</source>
        <translation>Installed version: v</translation>
    </message>
    <message>
        <source>🌐最新版本：</source>
        <translation>🌐Latest version: </translation>
    </message>
    <message>
        <source>🚫获取失败</source>
        <translation>🚫Unavailable</translation>
    </message>
    <message>
        <source>关闭更新</source>
        <translation>Update checks off</translation>
    </message>
    <message>
        <source>启动更新</source>
        <translation>Update checks on</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>使用指南</source>
        <translation>User guide</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::HomeView</name>
    <message>
        <source>今日</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>导出为日历文件</source>
        <translation>Export as a calendar file</translation>
    </message>
    <message>
        <source>iCalendar 文件 (*.ics)</source>
        <translation>iCalendar files (*.ics)</translation>
    </message>
    <message>
        <source>导出失败：%1</source>
        <translation>Export failed: %1</translation>
    </message>
    <message>
        <source>已导出 %1 个番茄和 %2 个完成的待办</source>
        <translation>Exported %1 pomodoros and %2 finished to-dos</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::InterruptionDialog</name>
    <message>
        <source>记录打扰</source>
        <translation>Record an interruption</translation>
    </message>
    <message>
        <source>内部打扰</source>
        <translation>Internal</translation>
    </message>
    <message>
        <source>外部打扰</source>
        <translation>External</translation>
    </message>
    <message>
        <source>请输入打扰内容</source>
        <translation>What interrupted you?</translation>
    </message>
    <message>
        <source>转换为活动：</source>
        <translation>Make it an activity:</translation>
    </message>
    <message>
        <source>待办活动</source>
        <translation>To-do activities</translation>
    </message>
    <message>
        <source>预约活动</source>
        <translation>Appointments</translation>
    </message>
    <message>
        <source>截止日期（可选）：</source>
        <translation>Deadline (optional):</translation>
    </message>
    <message>
        <source>选择截止日期</source>
        <translation>Pick a deadline</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::KitStyle</name>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::MainLayout</name>
    <message>
        <source>番茄时钟置顶</source>
        <translation>Keep the timer on top</translation>
    </message>
    <message>
        <source>切换番茄钟视图</source>
        <translation>Show or hide the timer</translation>
    </message>
    <message>
        <source>切换日程视图</source>
        <translation>Show or hide the timetable</translation>
    </message>
    <message>
        <source>切换今日视图</source>
        <translation>Show or hide today</translation>
    </message>
    <message>
        <source>切换执行视图</source>
        <translation>Show or hide the task panel</translation>
    </message>
    <message>
        <source>切换活动视图</source>
        <translation>Show or hide the activities</translation>
    </message>
    <message>
        <source>首页</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>回顾</source>
        <translation>Review</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::ManagedTagChip</name>
    <message>
        <source>文字颜色</source>
        <translation>Text colour</translation>
    </message>
    <message>
        <source>背景颜色</source>
        <translation>Background colour</translation>
    </message>
    <message>
        <source>删除标签</source>
        <translation>Delete the tag</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::PanelResizer</name>
    <message>
        <source>拖动调整高度</source>
        <translation>Drag to resize</translation>
    </message>
    <message>
        <source>拖动调整宽度</source>
        <translation>Drag to resize</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::PomodoroSequence</name>
    <message>
        <source>输入序列，例如：🍅+05</source>
        <translation>Enter a sequence, e.g. 🍅+05</translation>
    </message>
    <message>
        <source>番茄序列</source>
        <translation>Pomodoro sequence</translation>
    </message>
    <message>
        <source>开始序列</source>
        <translation>Start the sequence</translation>
    </message>
    <message>
        <source>停止序列</source>
        <translation>Stop the sequence</translation>
    </message>
    <message>
        <source>选择白噪音</source>
        <translation>Choose the white noise</translation>
    </message>
    <message>
        <source>设置番茄时长/回车确认</source>
        <translation>Pomodoro length / Enter to confirm</translation>
    </message>
    <message>
        <source>请输入有效的序列。</source>
        <translation>Please enter a valid sequence.</translation>
    </message>
    <message>
        <source>关闭白噪音</source>
        <translation>Turn white noise off</translation>
    </message>
    <message>
        <source>开启白噪音</source>
        <translation>Turn white noise on</translation>
    </message>
    <message>
        <source>输入无效</source>
        <translation>Invalid input</translation>
    </message>
    <message>
        <source>请输入15-59之间的整数作为番茄时长。</source>
        <translation>Please enter a whole number from 15 to 59 as the pomodoro length.</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>确认修改番茄时长</source>
        <translation>Change the pomodoro length</translation>
    </message>
    <message>
        <source>确定要将番茄工作时长修改为 </source>
        <translation>Change the pomodoro length to </translation>
    </message>
    <message>
        <source> 分钟吗？</source>
        <translation> minutes?</translation>
    </message>
    <message>
        <source>确认修改</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>雨声</source>
        <translation>Rain</translation>
    </message>
    <message>
        <source>滴答声</source>
        <translation>Ticking</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::PomodoroTimer</name>
    <message>
        <source>开始或结束番茄钟</source>
        <translation>Start or end a pomodoro</translation>
    </message>
    <message>
        <source>开始或停止休息</source>
        <translation>Start or stop a break</translation>
    </message>
    <message>
        <source>工作中，还剩 %1 分钟</source>
        <translation>Working, %1 min left</translation>
    </message>
    <message>
        <source>休息中，还剩 %1 分钟</source>
        <translation>On a break, %1 min left</translation>
    </message>
    <message>
        <source>计时器空闲</source>
        <translation>Timer idle</translation>
    </message>
    <message>
        <source>选择休息时长</source>
        <translation>Choose the break length</translation>
    </message>
    <message>
        <source>%1 分钟</source>
        <translation>%1 min</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::PomodoroView</name>
    <message>
        <source>退出迷你模式</source>
        <translation>Leave mini mode</translation>
    </message>
    <message>
        <source>变为番茄</source>
        <translation>Switch to the pomodoro</translation>
    </message>
    <message>
        <source>变为序列</source>
        <translation>Switch to the sequence</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::RatingDialog</name>
    <message>
        <source>记录精力值</source>
        <translation>Record your energy</translation>
    </message>
    <message>
        <source>记录愉悦值</source>
        <translation>Record the reward</translation>
    </message>
    <message>
        <source>精力值说明</source>
        <translation>Energy levels</translation>
    </message>
    <message>
        <source>愉悦值说明</source>
        <translation>Reward levels</translation>
    </message>
    <message>
        <source>请输入内容</source>
        <translation>Add a note</translation>
    </message>
    <message>
        <source>当前精力值: </source>
        <translation>Energy: </translation>
    </message>
    <message>
        <source>当前愉悦值: </source>
        <translation>Reward: </translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>1-2: 极度疲惫，几乎无法集中注意力</source>
        <translation>1-2: Exhausted, can hardly concentrate</translation>
    </message>
    <message>
        <source>3-4: 疲惫，注意力难以集中</source>
        <translation>3-4: Tired, hard to focus</translation>
    </message>
    <message>
        <source>5-6: 一般状态，可以正常工作</source>
        <translation>5-6: All right, can work normally</translation>
    </message>
    <message>
        <source>7-8: 精力充沛，注意力集中</source>
        <translation>7-8: Energetic and focused</translation>
    </message>
    <message>
        <source>9-10: 最佳状态，高度专注</source>
        <translation>9-10: At my best, deeply focused</translation>
    </message>
    <message>
        <source>1-2: 并没有什么成就感</source>
        <translation>1-2: No sense of achievement</translation>
    </message>
    <message>
        <source>3-4: 愉悦感较低</source>
        <translation>3-4: Little satisfaction</translation>
    </message>
    <message>
        <source>5-6: 一般般，任务完成有点开心</source>
        <translation>5-6: So-so; a little glad it is done</translation>
    </message>
    <message>
        <source>7-8: 任务完成很开心</source>
        <translation>7-8: Happy to have it done</translation>
    </message>
    <message>
        <source>9-10: 极大满足，非常愉悦和成就</source>
        <translation>9-10: Deeply satisfied and proud</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::RecordStripView</name>
    <message>
        <source>%1 条记录</source>
        <translation>%1 notes</translation>
    </message>
    <message>
        <source>外部打扰</source>
        <translation>External interruption</translation>
    </message>
    <message>
        <source>精力值</source>
        <translation>Energy</translation>
    </message>
    <message>
        <source>愉悦值</source>
        <translation>Reward</translation>
    </message>
    <message>
        <source>内部打扰</source>
        <translation>Internal interruption</translation>
    </message>
    <message>
        <source>%1 %2，%3</source>
        <translation>%1 %2, %3</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::ReviewView</name>
    <message>
        <source>准确度（实际÷首次估计）</source>
        <translation>Accuracy (real ÷ first estimate)</translation>
    </message>
    <message>
        <source>每个番茄的打扰</source>
        <translation>Interruptions per pomodoro</translation>
    </message>
    <message>
        <source>完成的番茄</source>
        <translation>Pomodoros done</translation>
    </message>
    <message>
        <source>时间范围</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>最近 %1 天</source>
        <translation>Last %1 days</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>开始日期</source>
        <translation>From</translation>
    </message>
    <message>
        <source>结束日期</source>
        <translation>To</translation>
    </message>
    <message>
        <source>分组</source>
        <translation>Group by</translation>
    </message>
    <message>
        <source>按日</source>
        <translation>By day</translation>
    </message>
    <message>
        <source>按周</source>
        <translation>By week</translation>
    </message>
    <message>
        <source>按月</source>
        <translation>By month</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>计划与估计</source>
        <translation>Plans and estimates</translation>
    </message>
    <message>
        <source>按标签</source>
        <translation>By tag</translation>
    </message>
    <message>
        <source>打扰</source>
        <translation>Interruptions</translation>
    </message>
    <message>
        <source>精力与愉悦</source>
        <translation>Energy and reward</translation>
    </message>
    <message>
        <source>一天中的精力与愉悦</source>
        <translation>Energy and reward by hour</translation>
    </message>
    <message>
        <source>番茄类型</source>
        <translation>Pomodoro types</translation>
    </message>
    <message>
        <source>导出 CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>回顾表格</source>
        <translation>Review table</translation>
    </message>
    <message>
        <source>回顾图表</source>
        <translation>Review chart</translation>
    </message>
    <message>
        <source>图表无法显示：图表模块没有加载。表格仍然完整。</source>
        <translation>The chart cannot be shown: the chart module did not load. The table is complete.</translation>
    </message>
    <message>
        <source>部分数据无法读取（%1），没有计入。</source>
        <translation>Some data could not be read (%1) and is not counted.</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::ScheduleDelegate</name>
    <message>
        <source>已转换为任务</source>
        <translation>Converted to a task</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::ScheduleTableModel</name>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>结束</source>
        <translation>End</translation>
    </message>
    <message>
        <source>分钟</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>描述</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>地点</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>来自日历「%1」，在日历中修改</source>
        <translation>From the calendar “%1”; change it there</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::SearchView</name>
    <message>
        <source>请输入搜索关键字</source>
        <translation>Type what to look for</translation>
    </message>
    <message>
        <source>搜索关键字</source>
        <translation>Search words</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>没有找到包含“%1”的待办或日程</source>
        <translation>No to-do or appointment contains “%1”</translation>
    </message>
    <message>
        <source>显示更多结果（还有 %1 条）</source>
        <translation>Show more results (%1 more)</translation>
    </message>
    <message>
        <source>截止日期: </source>
        <translation>Deadline: </translation>
    </message>
    <message>
        <source>位置: </source>
        <translation>Place: </translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>搜索结果</source>
        <translation>Search results</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::SequenceProgress</name>
    <message>
        <source>序列进度</source>
        <translation>Sequence progress</translation>
    </message>
    <message>
        <source>工作 %1 分钟</source>
        <translation>Work %1 min</translation>
    </message>
    <message>
        <source>休息 %1 分钟</source>
        <translation>Break %1 min</translation>
    </message>
    <message>
        <source>已完成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>进行中</source>
        <translation>Running</translation>
    </message>
    <message>
        <source>未开始</source>
        <translation>Not started</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::SettingView</name>
    <message>
        <source>设置番茄时长</source>
        <translation>Pomodoro lengths</translation>
    </message>
    <message>
        <source>工作时长（分钟）</source>
        <translation>Work (minutes)</translation>
    </message>
    <message>
        <source>休息时长（分钟）</source>
        <translation>Break (minutes)</translation>
    </message>
    <message>
        <source>恢复默认时长</source>
        <translation>Default lengths</translation>
    </message>
    <message>
        <source>提醒</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>时段结束时发送桌面通知</source>
        <translation>Notify me when a period ends</translation>
    </message>
    <message>
        <source>番茄钟结束时提示给待办打勾</source>
        <translation>Offer to tick the to-do when a pomodoro ends</translation>
    </message>
    <message>
        <source>界面</source>
        <translation>Interface</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>Same as the system</translation>
    </message>
    <message>
        <source>语言（重新启动后生效）</source>
        <translation>Language (after a restart)</translation>
    </message>
    <message>
        <source>设置样式</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>进度条长度</source>
        <translation>Progress bar length</translation>
    </message>
    <message>
        <source>红色条颜色</source>
        <translation>Red bar colour</translation>
    </message>
    <message>
        <source>蓝色条颜色</source>
        <translation>Blue bar colour</translation>
    </message>
    <message>
        <source>恢复默认样式</source>
        <translation>Default style</translation>
    </message>
    <message>
        <source>调试信息</source>
        <translation>Debug information</translation>
    </message>
    <message>
        <source>当前工作时长:</source>
        <translation>Work length:</translation>
    </message>
    <message>
        <source> 分钟</source>
        <translation> minutes</translation>
    </message>
    <message>
        <source>当前休息时长:</source>
        <translation>Break length:</translation>
    </message>
    <message>
        <source>当前进度条长度:</source>
        <translation>Progress bar length:</translation>
    </message>
    <message>
        <source>红色条颜色:</source>
        <translation>Red bar colour:</translation>
    </message>
    <message>
        <source>蓝色条颜色:</source>
        <translation>Blue bar colour:</translation>
    </message>
    <message>
        <source>当前Durations对象（JSON）:</source>
        <translation>Current durations object (JSON):</translation>
    </message>
    <message>
        <source>当前Style对象（JSON）:</source>
        <translation>Current style object (JSON):</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>浅色</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>深色</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>主题（重新启动后生效）</source>
        <translation>Theme (after a restart)</translation>
    </message>
    <message>
        <source>统计</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>计时器按钮的每一次点击，按时间列出</source>
        <translation>Every click of the timer&apos;s buttons, listed by time</translation>
    </message>
    <message>
        <source>查看统计</source>
        <translation>Show statistics</translation>
    </message>
    <message>
        <source>离开多久后询问（分钟）</source>
        <translation>Ask when back after (minutes)</translation>
    </message>
    <message>
        <source>不询问</source>
        <translation>Never</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::SheetModel</name>
    <message>
        <source>无标题</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>，标签：%1</source>
        <translation>, tags: %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::StatisticView</name>
    <message>
        <source>番茄时间点击记录</source>
        <translation>Pomodoro clicks</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>操作名称</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>点击时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>暂无点击记录</source>
        <translation>No clicks yet</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::StoreAlert</name>
    <message>
        <source>无法保存更改（%1）。更改仍在窗口中，下次修改时会再次保存；请腾出磁盘空间。</source>
        <translation>Changes could not be saved (%1). They are still in the window and are saved again with the next change; please free some disk space.</translation>
    </message>
    <message>
        <source>无法读取已保存的数据（%1）。为保护这些数据，本次运行不会覆盖它们，请关闭 Hourbloom 后重新打开。</source>
        <translation>The saved data could not be read (%1). To protect it, this run does not write over it; please close Hourbloom and open it again.</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::TagDialog</name>
    <message>
        <source>管理标签</source>
        <translation>Manage tags</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::TagManager</name>
    <message>
        <source>搜索或新建标签</source>
        <translation>Find or create a tag</translation>
    </message>
    <message>
        <source>增加标签</source>
        <translation>Add the tag</translation>
    </message>
    <message>
        <source>此标签正被 </source>
        <translation>This tag is used by </translation>
    </message>
    <message>
        <source> 个条目使用。确定要删除标签 </source>
        <translation> items. Delete the tag </translation>
    </message>
    <message>
        <source> 吗？删除后引用将丢失。</source>
        <translation>? The items lose it.</translation>
    </message>
    <message>
        <source>确定要删除标签 </source>
        <translation>Delete the tag </translation>
    </message>
    <message>
        <source> 吗？</source>
        <translation>?</translation>
    </message>
    <message>
        <source>确认删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::TagSelector</name>
    <message>
        <source>无标签</source>
        <translation>No tags</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::TaskButtons</name>
    <message>
        <source>能量记录</source>
        <translation>Energy</translation>
    </message>
    <message>
        <source>奖赏记录</source>
        <translation>Reward</translation>
    </message>
    <message>
        <source>打扰记录</source>
        <translation>Interruption</translation>
    </message>
    <message>
        <source>模板管理</source>
        <translation>Templates</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::TaskRecord</name>
    <message>
        <source>单击启动编辑</source>
        <translation>Click to edit</translation>
    </message>
    <message>
        <source>激活时Esc退出编辑</source>
        <translation>Esc leaves editing</translation>
    </message>
    <message>
        <source>请选择追踪的任务...</source>
        <translation>Choose a task to track...</translation>
    </message>
    <message>
        <source> 点击此处编辑任务描述... </source>
        <translation> Click here to describe the task... </translation>
    </message>
    <message>
        <source>任务描述</source>
        <translation>Task description</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::TaskView</name>
    <message>
        <source>任务记录</source>
        <translation>Task notes</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::TemplateDialog</name>
    <message>
        <source>书写模板</source>
        <translation>Writing templates</translation>
    </message>
    <message>
        <source>标题</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>Content</translation>
    </message>
    <message>
        <source>新增</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>新增模板</source>
        <translation>New template</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source> 删除 </source>
        <translation> Delete </translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>双击复制模板</source>
        <translation>Double-click to copy the template</translation>
    </message>
    <message>
        <source>输入新模板内容</source>
        <translation>The new template&apos;s text</translation>
    </message>
    <message>
        <source>选择模板</source>
        <translation>Choose a template</translation>
    </message>
    <message>
        <source>确认新增模版</source>
        <translation>Add the template</translation>
    </message>
    <message>
        <source>确认编辑模版</source>
        <translation>Save the template</translation>
    </message>
    <message>
        <source>模板</source>
        <translation>Templates</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::TimeBlocks</name>
    <message>
        <source>时间线</source>
        <translation>Timeline</translation>
    </message>
    <message>
        <source> - 第</source>
        <translation> - pomodoro </translation>
    </message>
    <message>
        <source>个番茄 (估计分配)</source>
        <translation> (estimated placement)</translation>
    </message>
    <message>
        <source> - 超出可用时间</source>
        <translation> - beyond the available time</translation>
    </message>
    <message>
        <source>（🍒 沉浸：四段 15 分钟，计作两个番茄）</source>
        <translation> (🍒 immersion: four 15-minute periods, counted as two pomodoros)</translation>
    </message>
    <message>
        <source>个番茄</source>
        <translation> (done)</translation>
    </message>
    <message>
        <source> - 实际执行时间</source>
        <translation> - actual working time</translation>
    </message>
    <message>
        <source>工作</source>
        <translation>Work</translation>
    </message>
    <message>
        <source>休息</source>
        <translation>Break</translation>
    </message>
    <message>
        <source>预约</source>
        <translation>Appointment</translation>
    </message>
    <message>
        <source>无所事事</source>
        <translation>Idle</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::TimeTableEditor</name>
    <message>
        <source>分类</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>结束</source>
        <translation>End</translation>
    </message>
    <message>
        <source>新增最后一行</source>
        <translation>Add a last row</translation>
    </message>
    <message>
        <source>删除最后一行</source>
        <translation>Remove the last row</translation>
    </message>
    <message>
        <source>24小时添加完毕</source>
        <translation>All 24 hours are covered</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::TimeTableView</name>
    <message>
        <source>开始编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>复位为默认时间表</source>
        <translation>Reset to the default timetable</translation>
    </message>
    <message>
        <source>完成编辑</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>确定要将当前时间表复位为默认吗？</source>
        <translation>Reset this timetable to the default?</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>切换到娱乐时间表</source>
        <translation>Switch to the leisure timetable</translation>
    </message>
    <message>
        <source>切换到工作时间表</source>
        <translation>Switch to the work timetable</translation>
    </message>
    <message>
        <source>时间表</source>
        <translation>Timetable</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::TimerProgressBar</name>
    <message>
        <source>番茄进度</source>
        <translation>Pomodoro progress</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::Toast</name>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::TodayDelegate</name>
    <message>
        <source>优先</source>
        <translation>Pri</translation>
    </message>
    <message>
        <source>切换完成状态</source>
        <translation>Toggle done</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::TodayHeader</name>
    <message>
        <source>回车到今天</source>
        <translation>↵ today</translation>
    </message>
    <message>
        <source>跳转日期</source>
        <translation>Go to a date</translation>
    </message>
    <message>
        <source>选择日期</source>
        <translation>Pick a date</translation>
    </message>
    <message>
        <source>上一天</source>
        <translation>Previous day</translation>
    </message>
    <message>
        <source>下一天</source>
        <translation>Next day</translation>
    </message>
    <message>
        <source>今日番茄 %1，累计 %2</source>
        <translation>%1 pomodoros today, %2 in all</translation>
    </message>
    <message>
        <source>预计完成 %1</source>
        <translation>Ends about %1</translation>
    </message>
    <message>
        <source>预计完成 %1，%2 个番茄排不下</source>
        <translation>Ends about %1, %2 pomodoros do not fit</translation>
    </message>
    <message>
        <source>%1 个番茄今天排不下</source>
        <translation>%1 pomodoros do not fit today</translation>
    </message>
    <message>
        <source>导出为日历文件</source>
        <translation>Export as a calendar file</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::TodayTable</name>
    <message>
        <source>追踪任务</source>
        <translation>Track the task</translation>
    </message>
    <message>
        <source>重复待办，新建活动</source>
        <translation>Repeat the to-do as a new activity</translation>
    </message>
    <message>
        <source>取消任务，不退回活动清单</source>
        <translation>Cancel the task without returning it to the activities</translation>
    </message>
    <message>
        <source>撤销任务，退回活动清单</source>
        <translation>Withdraw the task to the activities</translation>
    </message>
    <message>
        <source>今日待办</source>
        <translation>Today&apos;s to-dos</translation>
    </message>
    <message>
        <source>今日日程</source>
        <translation>Today&apos;s appointments</translation>
    </message>
    <message>
        <source>暂无待办</source>
        <translation>No to-dos</translation>
    </message>
    <message>
        <source>暂无日程</source>
        <translation>No appointments</translation>
    </message>
    <message>
        <source>双击编辑</source>
        <translation>Double-click to edit</translation>
    </message>
    <message>
        <source>开始编辑</source>
        <translation>Edit</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::TodayTableModel</name>
    <message>
        <source>双击编辑</source>
        <translation>Double-click to edit</translation>
    </message>
    <message>
        <source>已完成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>未完成</source>
        <translation>Not done</translation>
    </message>
    <message>
        <source>无操作</source>
        <translation>No actions</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>空</source>
        <translation>Empty</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::TodoDelegate</name>
    <message>
        <source>完成任务转换</source>
        <translation>Converted to a task</translation>
    </message>
    <message>
        <source>减少预估番茄数量</source>
        <translation>One pomodoro less in the estimate</translation>
    </message>
    <message>
        <source>增加预估番茄数量</source>
        <translation>One pomodoro more in the estimate</translation>
    </message>
    <message>
        <source>勾选下一个番茄</source>
        <translation>Tick the next pomodoro</translation>
    </message>
    <message>
        <source>取消勾选最后一个番茄</source>
        <translation>Untick the last pomodoro</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::TodoTableModel</name>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>结束</source>
        <translation>End</translation>
    </message>
    <message>
        <source>优先</source>
        <translation>Pri</translation>
    </message>
    <message>
        <source>描述</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>番茄</source>
        <translation>Pomodoros</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>该优先级已被占用</source>
        <translation>That priority is taken</translation>
    </message>
    <message>
        <source>优先级已更新</source>
        <translation>Priority updated</translation>
    </message>
    <message>
        <source>优先级 %1</source>
        <translation>Priority %1</translation>
    </message>
    <message>
        <source>无优先级</source>
        <translation>No priority</translation>
    </message>
    <message>
        <source>%1 估计 %2 个番茄，已完成 %3 个</source>
        <translation>%1 estimated %2 pomodoros, %3 done</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::TrayIcon</name>
    <message>
        <source>开始或结束番茄钟</source>
        <translation>Start or end a pomodoro</translation>
    </message>
    <message>
        <source>开始休息</source>
        <translation>Start a break</translation>
    </message>
    <message>
        <source>停止计时</source>
        <translation>Stop the timer</translation>
    </message>
    <message>
        <source>显示或隐藏窗口</source>
        <translation>Show or hide the window</translation>
    </message>
    <message>
        <source>迷你模式</source>
        <translation>Mini mode</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Hourbloom：工作中，还剩 %1 分钟</source>
        <translation>Hourbloom: working, %1 min left</translation>
    </message>
    <message>
        <source>Hourbloom：休息中，还剩 %1 分钟</source>
        <translation>Hourbloom: on a break, %1 min left</translation>
    </message>
    <message>
        <source>Hourbloom：空闲</source>
        <translation>Hourbloom: idle</translation>
    </message>
    <message>
        <source>Hourbloom 仍在运行</source>
        <translation>Hourbloom is still running</translation>
    </message>
    <message>
        <source>计时还在继续。从托盘图标的菜单可以打开窗口或退出。</source>
        <translation>The timer keeps running. The tray icon&apos;s menu opens the window or quits.</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::UpdateProgressCard</name>
    <message>
        <source>正在更新应用</source>
        <translation>Updating the app</translation>
    </message>
    <message>
        <source>更新进度</source>
        <translation>Update progress</translation>
    </message>
    <message>
        <source>请耐心等待，更新完成后应用将自动重启</source>
        <translation>Please wait; the app restarts when the update is done</translation>
    </message>
</context>
<context>
    <name>hourbloom::ui::WelcomeCard</name>
    <message>
        <source>使用方法</source>
        <translation>How it works</translation>
    </message>
    <message>
        <source>在右侧的活动清单里添加一项活动。</source>
        <translation>Add an activity in the activity sheet on the right.</translation>
    </message>
    <message>
        <source>用“选择活动”把它挑进今天，并估计要几个番茄。</source>
        <translation>Use “Select activity” to take it into today, with an estimate of its pomodoros.</translation>
    </message>
    <message>
        <source>点 Wind up 上弦，开始一个 25 分钟的番茄。</source>
        <translation>Click Wind up to start a 25-minute pomodoro.</translation>
    </message>
    <message>
        <source>番茄结束时，在今日待办里勾上一格。</source>
        <translation>When the pomodoro ends, tick a box in today&apos;s to-dos.</translation>
    </message>
    <message>
        <source>载入示例</source>
        <translation>Load an example</translation>
    </message>
    <message>
        <source>添加几项示例活动，挑两项进今天；删掉它们即可撤销</source>
        <translation>Adds a few example activities and picks two into today; delete them to undo</translation>
    </message>
    <message>
        <source>不再显示</source>
        <translation>Don&apos;t show again</translation>
    </message>
</context>
</TS>
