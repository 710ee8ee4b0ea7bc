<IB (EP_G==0&&PHASE==0) Yume1 YumeChat>
