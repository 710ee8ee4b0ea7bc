<IB (LEGEND==1&&EP_J==0&&PHASE==2) Kotoha1 KotohaChat>
